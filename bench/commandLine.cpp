/*
 * Splits a benchmark program's command line between the program's own options, which the take
 * methods remove from the user's arguments, and the benchmark library's flags, which are left for
 * benchmark::Initialize. layOut builds an argv array of the program name, then the defaults, then
 * the user's remaining arguments, so a flag the user also gives comes later. initialiseLibrary
 * reads the output flags, lays out, and lets the library strip what it knows.
 */
#include "commandLine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// The value of argument for --name, "" for the bare --name, nothing for another argument.
std::optional<std::string> valueFor(const std::string& argument, const std::string& name) {
    // Example: name "repeat" gives "--repeat"; "--repeat=5" yields "5" and "--repeat" yields "",
    // but "--repeats=5" yields nothing, because the character after the flag must be '='.
    const std::string flag = "--" + name;
    if (argument == flag)
        return std::string();
    if (argument.compare(0, flag.size() + 1, flag + "=") == 0)
        return argument.substr(flag.size() + 1);
    return std::nullopt;
}

int wholeNumber(const std::string& text, const std::string& name, int minimum) {
    char* end = nullptr;
    // end points past the digits read, so a nonempty text with anything after the number, such as
    // "5x", is refused, as is 0 when minimum is 1.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < minimum || value > INT_MAX)
        throw TUsageError("--" + name + " needs a whole number of at least " +
                          std::to_string(minimum) + ", not \"" + text + "\"");
    return int(value);
}

} // namespace

TCommandLine::TCommandLine(int argc, char** argv)
    : program(argc > 0 ? argv[0] : "benchmark"), arguments(argv + std::min(argc, 1), argv + argc) {}

std::optional<std::string> TCommandLine::take(const std::string& name) {
    std::optional<std::string> value;
    std::vector<std::string> rest;
    for (const std::string& argument : arguments) {
        if (const std::optional<std::string> given = valueFor(argument, name))
            value = given;
        else
            rest.push_back(argument);
    }
    // Every matching argument is removed, not just the last, so none of the program's options
    // reach the library.
    arguments = rest;
    return value;
}

bool TCommandLine::takeSwitch(const std::string& name) {
    const std::optional<std::string> value = take(name);
    if (value && !value->empty())
        throw TUsageError("--" + name + " takes no value");
    return value.has_value();
}

std::optional<int> TCommandLine::takeWhole(const std::string& name, int minimum) {
    const std::optional<std::string> value = take(name);
    if (!value)
        return std::nullopt;
    return wholeNumber(*value, name, minimum);
}

std::optional<std::string> TCommandLine::libraryFlag(const std::string& name) const {
    std::optional<std::string> value;
    for (const std::string& argument : arguments)
        if (const std::optional<std::string> given = valueFor(argument, name))
            value = given;
    return value;
}

void TCommandLine::setDefault(const std::string& name, const std::string& value) {
    defaults.push_back("--" + name + "=" + value);
}

void TCommandLine::layOut() {
    pointers.clear();
    pointers.push_back(program.data());
    for (std::string& argument : defaults)
        pointers.push_back(argument.data());
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    // count leaves out the trailing null; Initialize lowers it through argc() as it removes the
    // flags it recognises.
    count = int(pointers.size());
    pointers.push_back(nullptr);
}

std::optional<TCommandLine::TOutputs> TCommandLine::initialiseLibrary(void (*usage)()) {
    // libraryFlag scans only the user's remaining arguments; without a user value the file format
    // reads json and the console format console.
    const TOutputs outputs{libraryFlag("benchmark_out").has_value(),
                           libraryFlag("benchmark_out_format").value_or("json"),
                           libraryFlag("benchmark_format").value_or("console")};
    layOut();
    benchmark::Initialize(&argc(), argv(), usage);
    if (benchmark::ReportUnrecognizedArguments(argc(), argv()))
        return std::nullopt;
    return outputs;
}
