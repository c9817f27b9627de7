#pragma once
// Stage flags: the stage bits name the transform, the low bits give the direction.

#include <cstdint>

constexpr int32_t kStageZlib = 0x400;
constexpr int32_t kStageAes = 0x100;
constexpr int32_t kDirectionForward = 1;
constexpr int32_t kDirectionBackward = 2;
constexpr int32_t kDirectionMask = 0x3;

// MessageCodec::Run modes.
constexpr int kCodecCompose = 1;
constexpr int kCodecDecompose = 2;
