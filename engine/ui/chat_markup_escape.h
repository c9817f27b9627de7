#pragma once
// Other players' texts go into chat markup only through this, so that nothing
// they type becomes a tag, a colour letter or an emoticon.

#include <string>
#include <string_view>

// "#", "<" and ">" get a "#" in front; two-byte characters are copied whole
// (their second byte is never looked at); a lead byte with nothing behind it
// becomes "?", so it cannot swallow the markup that follows; NUL bytes, which
// would end the text, are dropped.
std::string EscapeChatMarkup(std::string_view gbk);
