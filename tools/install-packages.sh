# Sourced by the build scripts: install_packages PKG… installs those of the Debian
# packages that are not there yet: as root directly, otherwise through sudo. A user who is
# neither root nor has sudo is told what is missing and how to install it, and the call
# fails.
install_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local install=(apt-get install -y --no-install-recommends "${missing[@]}")
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Missing Debian packages: ${missing[*]}" >&2
            echo "Install them as root (sudo is not at hand), then run this again:" >&2
            echo "    apt-get update && ${install[*]}" >&2
            return 1
        fi
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update
    # env carries the variable past sudo, which would otherwise reset the environment.
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
}
