#pragma once
// The user texts of the server's answer codes and of the connection's own
// failures (GBK).

#include <cstdint>

// Null for a code without a text.
const char* FindAnswerText(int32_t answerCode);

extern const char kTextDisconnected[];  // with ANS_DISCONNECTED
extern const char kTextTimedOut[];      // with ANS_TIMEOUT
extern const char kTextSendFailed[];
