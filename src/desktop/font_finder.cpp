/*
 * Asks fontconfig for its closest font to a family and language, then returns that font's file and
 * face only if one of its family names equals the requested one, ignoring case.
 */
#include "desktop/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

namespace vantrel {

namespace {
std::string Lower(std::string s) {
  // The unsigned char parameter keeps bytes above 127, as in UTF-8 names, from reaching tolower as
  // negative values, which is undefined.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

std::optional<FontFile> FindFontFile(const std::string& family, const std::string& language) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!language.empty())
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
  // Both substitutions must run before FcFontMatch; they can add fallback families, so the match
  // may carry another name.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;

  std::optional<FontFile> found;
  FcChar8* file = nullptr;
  FcChar8* matchedFamily = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
    // A font may list several family names (localised ones too).
    bool sameFamily = false;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
      if (Lower(reinterpret_cast<const char*>(matchedFamily)) == Lower(family)) sameFamily = true;
    if (sameFamily) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // The strings belong to match, so the path is copied into FontFile before match is
      // destroyed.
      found = FontFile{reinterpret_cast<const char*>(file), index};
    }
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace vantrel
