/*
 * Feeds a file through the cipher stage block by block, giving each block its own buffer and
 * writing it out before the next is read, so memory use follows the block size and not the file
 * size.
 */
#include "net/message_codec.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "net/codec_flags.h"
#include "platform/path.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool MessageCodec::TransformFile(const std::string& sourcePath, const std::string& targetPath,
                                 size_t blockSize, int mode) {
  if (blockSize == 0 || (mode != kCodecCompose && mode != kCodecDecompose)) return false;
  File source(std::fopen(platform::ToNativePath(sourcePath).c_str(), "rb"));
  if (!source) return false;
  // Opened only after the arguments and the source have passed, since "wb" empties an existing
  // target.
  File target(std::fopen(platform::ToNativePath(targetPath).c_str(), "wb"));
  if (!target) return false;
  std::vector<uint8_t> block(blockSize);
  for (;;) {
    size_t n = std::fread(block.data(), 1, blockSize, source.get());
    if (n == 0) break;
    NetBuffer buffer;
    buffer.Append(block.data(), n);
    // A failure here leaves the blocks already written in the target.
    if (!CipherStage(buffer, mode)) return false;
    if (buffer.GetSize() != 0 &&
        std::fwrite(buffer.Data(), 1, buffer.GetSize(), target.get()) != buffer.GetSize())
      return false;
    // A short read means the end of the file or a read error; ferror after the loop tells them
    // apart.
    if (n < blockSize) break;
  }
  if (std::ferror(source.get())) return false;
  // Buffered bytes may fail to be written only now, and the closer ignores what fclose returns.
  return std::fflush(target.get()) == 0;
}
