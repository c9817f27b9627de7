/*
 * Downloads each picture on its own thread and returns it as a posted message, whose wparam is the
 * thread's key in threads_. HandleMessage joins that thread and then passes the picture to store_.
 * A failed download posts as well, only without a payload, so its thread is joined in the same
 * way.
 */
#include "shell/chat/chat_image_fetch.h"

#include <memory>
#include <utility>

#include "platform/messaging.h"
#include "platform/picture_decoder.h"

namespace {

constexpr uint32_t kFetchDone = 0x0400;  // wparam: the fetch; payload: the picture, when one came

struct FetchedPicture : platform::MessagePayload {
  UrlImageRequest request;
  DownloadedImage picture;
};

void ChatImageFetchThread(UrlImageRequest request, platform::TargetHandle owner, uint32_t id) {
  ImageDecoder decoder;
  std::optional<DownloadedImage> picture = DownloadImage(decoder, request.url);
  std::unique_ptr<FetchedPicture> fetched;
  if (picture) {
    fetched = std::make_unique<FetchedPicture>();
    fetched->request = std::move(request);
    fetched->picture = std::move(*picture);
  }
  // A dead owner frees the picture.
  platform::PostMessage(owner, kFetchDone, id, 0, std::move(fetched));
  platform::EndPictureDecodingThread();
}

}  // namespace

ChatImageFetches::~ChatImageFetches() {
  // Destroying a std::thread that is still joinable would terminate the program.
  for (auto& [id, thread] : threads_) thread.join();
}

void ChatImageFetches::Start(const UrlImageRequest& request) {
  const uint32_t id = nextId_++;
  // The thread gets copies of the request and the handle, not a pointer to this object.
  threads_.emplace(id, std::thread(ChatImageFetchThread, request, handle(), id));
}

intptr_t ChatImageFetches::HandleMessage(platform::Message& message) {
  if (message.code != kFetchDone) return 0;
  const auto thread = threads_.find(static_cast<uint32_t>(message.wparam));
  if (thread != threads_.end()) {
    thread->second.join();  // it ends right after its post
    threads_.erase(thread);
  }
  if (auto* fetched = dynamic_cast<FetchedPicture*>(message.payload.get()))
    store_(fetched->request, std::move(fetched->picture));
  return 0;
}
