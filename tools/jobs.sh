# Sourced by the scripts: jobs is the number of build and test jobs, JOBS when it is set
# (every core otherwise); anything but a whole number of 1 or more stops the script.
jobs=${JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "JOBS must be a whole number of 1 or more, not '$jobs'." >&2
    exit 1
fi
