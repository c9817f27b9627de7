#pragma once
// What other players and the server write goes into the chat's markup only
// through this profile: their emoticon codes ("#" and two characters) and
// colour letters ("#r", "#B", ...) keep working, everything else they type
// shows as the characters it is. No tag of theirs can make a link, a
// button, a picture by name or address, or change sizes and faces.

#include <string>
#include <string_view>

// Control bytes (a line break would start a line that looks like the
// program's) become spaces; the rest is escaped as EscapeChatMarkup does.
std::string RestrictPeerChatText(std::string_view gbk);

// An emoticon's code: two double-byte characters (four bytes).
bool IsEmoticonCode(std::string_view code);
