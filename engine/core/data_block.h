#pragma once
// A heap block carried by a message, a route, a control record or a timed action.
// Every such block derives from DataBlock, so whoever frees it runs its own
// destructor.

#include <memory>

class DataBlock {
 public:
  virtual ~DataBlock() = default;
};

// A block of a message, marked with who frees it:
// - owned: handed over with the message (fresh: a copy made for this one
//   message, such as an input event's state block). A handler that keeps it
//   takes it (Take); whatever is left is freed once the message is handled or
//   cannot be delivered. A handler's result never decides that.
// - lent: it belongs to someone else (a route, a timed action that sends the
//   same block again) and is never freed through the message.
class MessageData {
 public:
  MessageData() = default;
  static MessageData Own(std::unique_ptr<DataBlock> block) { return Make(block.release(), kOwned); }
  static MessageData Fresh(std::unique_ptr<DataBlock> block) { return Own(std::move(block)); }
  static MessageData Lend(DataBlock* block) { return Make(block, kLent); }

  MessageData(MessageData&& other) noexcept : block_(other.block_), kind_(other.kind_) {
    other.block_ = nullptr;
  }
  MessageData& operator=(MessageData&& other) noexcept {
    if (this != &other) {
      Free();
      block_ = other.block_;
      kind_ = other.kind_;
      other.block_ = nullptr;
    }
    return *this;
  }
  MessageData(const MessageData&) = delete;
  MessageData& operator=(const MessageData&) = delete;
  ~MessageData() { Free(); }

  DataBlock* Get() const { return block_; }
  template <class T>
  T* As() const { return dynamic_cast<T*>(block_); }
  bool IsLent() const { return kind_ == kLent; }
  explicit operator bool() const { return block_ != nullptr; }

  // Hands a block that the message frees to the caller; a lent block cannot be taken.
  std::unique_ptr<DataBlock> Take() {
    if (kind_ == kLent) return nullptr;
    std::unique_ptr<DataBlock> out(block_);
    block_ = nullptr;
    return out;
  }
  // The same block, lent: for sending a block again while keeping it.
  MessageData Borrow() const { return Lend(block_); }
  // The message is handled: a block the handler did not take is freed.
  void Settle() { Free(); }

 private:
  enum Kind { kLent, kOwned };
  static MessageData Make(DataBlock* block, Kind kind) {
    MessageData d;
    d.block_ = block;
    d.kind_ = kind;
    return d;
  }
  void Free() {
    if (kind_ != kLent) delete block_;
    block_ = nullptr;
  }

  DataBlock* block_ = nullptr;
  Kind kind_ = kLent;
};
