/*
 * Tells whether an output path is another name for a descriptor the process already holds, and
 * words two messages about failed output. Paths are compared as text and not opened here.
 */
#include "rotaxis/engine/output_files.h"

#include <array>
#include <charconv>

namespace rotaxis {

int OwnDescriptorNamed(std::string_view path) {
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    for (const std::string_view folder : std::array<std::string_view, 2>{"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.starts_with(folder)) continue;
        const std::string_view number = path.substr(folder.size());
        // Digits only: "/dev/fd/+1" or "/dev/fd/ 1" name no descriptor.
        if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return -1;
        int descriptor = -1;
        // A number too large for an int makes from_chars report an error, so such a path gives -1
        // too.
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), descriptor);
        return error == std::errc() && end == number.data() + number.size() ? descriptor : -1;
    }
    return -1;
}

std::string NoPipeReaderText() { return "no program reads from the pipe"; }

std::string StandardOutputFailureText(std::string_view reason) {
    return "cannot write to standard output: " + std::string(reason);
}

}  // namespace rotaxis
