/*
 * Frees a picture's buffers while the picture still exists, then deletes it.
 */
#include "engine/resource/resource_record.h"

#include "engine/resource/pps_codec.h"

void EngineImageDeleter::operator()(EngineImage* image) const {
  FreePps(*image);
  delete image;
}
