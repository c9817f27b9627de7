/*
 * Turns answer codes into string literals through one switch, so a returned pointer stays valid
 * for the whole run and must not be freed.
 */
#include "client/answer_texts.h"

#include "client/game_requests.h"

const char kTextDisconnected[] = "与服务器连接断开。";
const char kTextTimedOut[] = "请求处理超时。";
const char kTextSendFailed[] = "请求发送失败。";

const char* FindAnswerText(int32_t answerCode) {
  switch (answerCode) {
    case ANS_NO_OBJECT: return "对象不存在。";
    case ANS_OBJECT_EXISTS: return "对象已存在。";
    case ANS_FAILED: return "请求处理失败。";
    case ANS_UNSUPPORTED: return "不支持的请求。";
    case ANS_AUTH_FAILED: return "用户认证失败。";
    case ANS_NOT_READY_TO_WATCH: return "游戏还没有准备好,请稍候再旁观。";
    case ANS_NO_LOOKER_SEAT: return "没有空余的旁观位置。";
    // These codes share one text, so the text cannot tell them apart.
    case ANS_ENTER_FAILED:
    case ANS_ENTER_FAILED_2:
    case ANS_ENTER_FAILED_3: return "进入游戏失败，请重新开始。";
    default: return nullptr;
  }
}
