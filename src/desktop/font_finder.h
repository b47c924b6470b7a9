// System fonts found by name through fontconfig, so the repository holds
// no font files: DejaVu Sans for Latin text, WenQuanYi Micro Hei for Chinese.
#pragma once

#include <optional>
#include <string>

namespace vantrel {

struct FontFile {
  std::string path;
  int index = 0;  // the face inside a collection (.ttc)
};

// The file of the installed font whose family is `family`, preferring one
// that covers `language` (an RFC 3066 tag such as "zh-cn"; empty for any).
// None when fontconfig has no font of that family: its nearest substitute
// is refused, because a wrong family usually lacks the glyphs asked for.
std::optional<FontFile> FindFontFile(const std::string& family, const std::string& language = "");

}  // namespace vantrel
