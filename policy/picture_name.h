// The name a picture is saved under, in the window's save dialogs and for --picture alike: the
// picture is always written as PNG, so its name must not say otherwise.
//
// The suffix is what follows the last full stop of the name's last part. A name without one gets
// ".png" (a final full stop is not doubled); one whose suffix is "png" in any letter case stays
// as it is; any other suffix is refused, since a ".jpg" or ".bmp" name would name the file
// falsely. A name whose last part is empty, "." or ".." names a folder and stays as it is, for
// the caller to report. Letter case is that of A..Z and a..z only; other bytes, UTF-8 included,
// are taken as they are.
// "vana" → "vana.png"; "vana." → "vana.png"; "vana.PNG" → "vana.PNG"; "run.2/vana" →
// "run.2/vana.png"; "vana.jpg", "vana.v2", ".hidden" → refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace policy {

// The file name to write for the name given; nothing for a refused one.
std::optional<std::string> PngFileName(std::string_view chosen);

// The suffix of the name's last part, without its full stop ("jpg" for "a/vana.jpg"); empty
// where there is none.
std::string_view NameSuffix(std::string_view name);

}  // namespace policy
