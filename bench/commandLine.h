#ifndef TESSALINE_BENCH_COMMAND_LINE_H
#define TESSALINE_BENCH_COMMAND_LINE_H

// The command line of a benchmark program: its own options are taken out, and the
// library's flags get the program's defaults in front of what the user gave, so that the
// user's value wins.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A bad value of one of the program's own options.
class TUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCommandLine {
public:
    TCommandLine(int argc, char** argv);

    // Takes out the program's option --name or --name=value: its value ("" for the bare
    // form; the last one if it is given more than once), or nothing.
    std::optional<std::string> take(const std::string& name);
    // Takes out a bare option that switches something on.
    bool takeSwitch(const std::string& name);
    // Takes out --name=K, K a whole number ≥ minimum.
    std::optional<int> takeWhole(const std::string& name, int minimum = 1);

    // The last value the user gave the library's flag --name=value.
    std::optional<std::string> libraryFlag(const std::string& name) const;
    // The library's flag --name=value unless the user gives one.
    void setDefault(const std::string& name, const std::string& value);

    // Lays out the program name, the defaults, then the user's remaining arguments, for
    // benchmark::Initialize(&argc(), argv()), which takes out what it knows.
    void layOut();
    int& argc() { return count; }
    char** argv() { return pointers.data(); }

    // What the library's output flags ask for: a file in fileFormat (--benchmark_out, in
    // --benchmark_out_format), and the console format (--benchmark_format).
    struct TOutputs {
        bool toFile;
        std::string fileFormat;
        std::string format;
    };
    // Reads the outputs, lays the command line out and hands it to benchmark::Initialize;
    // nothing when an argument is left that neither the program nor the library knows.
    std::optional<TOutputs> initialiseLibrary(void (*usage)());

private:
    std::string program;
    std::vector<std::string> defaults;
    std::vector<std::string> arguments;
    std::vector<char*> pointers;
    int count = 0;
};

#endif
