#include "platform/process_stat.h"

#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>

namespace sonorix {

namespace {

// The next blank-separated field of `rest`, taken off its front.
std::string_view nextField(std::string_view& rest)
{
    const auto start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const auto end = rest.find(' ');
    const std::string_view field = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return field;
}

bool readNumber(std::string_view field, auto& value)
{
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

}  // namespace

std::optional<ProcessStat> parseProcessStat(std::string_view line)
{
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return std::nullopt;
    ProcessStat stat;
    stat.name.assign(line.substr(open + 1, close - open - 1));
    // Fields from the third on: state, parent, then nine we pass over, then
    // the user and system times (the 14th and 15th of the line).
    std::string_view rest = line.substr(close + 1);
    const std::string_view state = nextField(rest);
    if (state.size() != 1 || !readNumber(nextField(rest), stat.parent))
        return std::nullopt;
    stat.state = state.front();
    for (int skipped = 0; skipped < 9; ++skipped)
        nextField(rest);
    if (!readNumber(nextField(rest), stat.userTicks) || !readNumber(nextField(rest), stat.systemTicks))
        return std::nullopt;
    return stat;
}

std::optional<ProcessStat> readProcessStat(int folder, const char* path)
{
    const FileDescriptor descriptor(::openat(folder, path, O_RDONLY | O_CLOEXEC));
    if (!descriptor)
        return std::nullopt;
    // A stat line is about 300 characters; the name is at most 15 of them.
    char buffer[1024];
    const ssize_t length = ::read(descriptor.get(), buffer, sizeof buffer);
    if (length <= 0)
        return std::nullopt;
    return parseProcessStat(std::string_view(buffer, static_cast<std::size_t>(length)));
}

}  // namespace sonorix
