#pragma once
// The statements of a flat script, each named by its first word.

#include <string_view>

enum class StatementKind {
  kUnknown,  // no statement starts with the word
  kVariable,
  kGlobalVariable,
  kReceive,
  kPush,
  kCall,
  kJump,
  kMark,
  kOperate,
  kHeader,
  kEnd,
  kVersion,
  kMatch,
  kBranch,
  kElse,
  kWhileStart,
  kWhileTest,
  kBreak,
  kForStart,
  kForBegin,
  kForTest,
  kBlockOpen,
  kBlockClose,
  kParallel,
  kDeclareDefault,
  kDeclareInt,
  kDeclareReal,
  kDeclareString,
  kDeclareHandle,
};

struct StatementWord {
  std::string_view word;
  StatementKind kind;
};

// Every first word; two words may name one kind.
inline constexpr StatementWord kStatementWords[] = {
    {"变量", StatementKind::kVariable},
    {"全局变量", StatementKind::kGlobalVariable},
    {"传入", StatementKind::kReceive},
    {"传出", StatementKind::kPush},
    {"函数", StatementKind::kCall},
    {"跳转", StatementKind::kJump},
    {"标记", StatementKind::kMark},
    {"运算", StatementKind::kOperate},
    {"脚本开始", StatementKind::kHeader},
    {"脚本结束", StatementKind::kEnd},
    {"返回", StatementKind::kEnd},
    {"解释器", StatementKind::kVersion},
    {"匹配", StatementKind::kMatch},
    {"如果", StatementKind::kBranch},
    {"或者", StatementKind::kBranch},
    {"否则", StatementKind::kElse},
    {"%WhileStart%", StatementKind::kWhileStart},
    {"当", StatementKind::kWhileTest},
    {"跳出", StatementKind::kBreak},
    {"%ForStart%", StatementKind::kForStart},
    {"%ForBeGin%", StatementKind::kForBegin},
    {"%ForIF%", StatementKind::kForTest},
    {"{", StatementKind::kBlockOpen},
    {"}", StatementKind::kBlockClose},
    {"并行", StatementKind::kParallel},
    {"默认类型", StatementKind::kDeclareDefault},
    {"整数", StatementKind::kDeclareInt},
    {"小数", StatementKind::kDeclareReal},
    {"字符", StatementKind::kDeclareString},
    {"句柄", StatementKind::kDeclareHandle},
};

// The kind the word starts; kUnknown for any other word, the empty one too.
StatementKind StatementKindOf(std::string_view word);
