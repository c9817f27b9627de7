#pragma once
// The chat's pictures by address, each fetched on a thread of its own
// (ChatImageFetchThread) so that the chat never waits for a download. What
// arrives is handed back to the UI thread, which registers (and saves) it.
// The threads touch only their own copy of the request and the desktop's
// download; each is joined once its picture is handed back, and any still
// running when the fetches go are waited for (a download gives up after
// 12 s). UI thread only, but for the threads.

#include <cstdint>
#include <functional>
#include <map>
#include <thread>

#include "engine/resource/image_download.h"
#include "engine/ui/chat_markup_parser.h"
#include "platform/message_target.h"

class ChatImageFetches : public platform::MessageTarget {
 public:
  // Called on the UI thread for every picture that arrived.
  using Store = std::function<void(const UrlImageRequest&, DownloadedImage)>;

  explicit ChatImageFetches(Store store) : store_(std::move(store)) {}
  ~ChatImageFetches() override;

  void Start(const UrlImageRequest& request);
  int Running() const { return static_cast<int>(threads_.size()); }

  intptr_t HandleMessage(platform::Message& message) override;

 private:
  Store store_;
  uint32_t nextId_ = 1;
  std::map<uint32_t, std::thread> threads_;
};
