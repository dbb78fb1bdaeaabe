#pragma once

// Edits of a replay's text that keep every line's checksum right, so that a test can
// change what a recording says rather than damage it.

#include "platform/engine/Fnv.h"

#include <cstdio>
#include <string>

namespace cd::apptest {

// A line as the game writes it: the body, a space, the body's checksum.
inline std::string signedLine(const std::string& body)
{
    char sum[17];
    std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(hashText(body)));
    return body + " " + sum + "\n";
}

// Where the first line that begins with `prefix` starts; npos if none does.
inline std::size_t lineStart(const std::string& text, const std::string& prefix)
{
    if (text.rfind(prefix, 0) == 0) return 0;
    const std::size_t at = text.find("\n" + prefix);
    return at == std::string::npos ? at : at + 1;
}

// The first line that begins with `prefix` replaced by `body`, signed.
inline std::string replaceLine(std::string text, const std::string& prefix, const std::string& body)
{
    const std::size_t start = lineStart(text, prefix);
    if (start == std::string::npos) return text;
    return text.replace(start, text.find('\n', start) + 1 - start, signedLine(body));
}

} // namespace cd::apptest
