/*
 * A plain record of 111 consecutive int32 values without behaviour, mixing single table values
 * with groups of eight.
 */
#pragma once
// The table model's status snapshot, 444 bytes of int32.

#include <cstdint>

struct TableStatusRecord {
  int32_t tableId;
  int32_t levelBase;
  int32_t chairCount;
  int32_t options;
  int32_t eventLimit;
  int32_t spareGroup[8];
  int32_t chairState[8];
  int32_t allChairsBit2;
  int32_t allChairsBit4;
  int32_t allChairsBit4000;
  int32_t keptParameters[5];  // p1-p5
  int32_t reserved116;
  int32_t roundMark;
  int32_t roundCounter;
  int32_t currentChair;
  int32_t team[8];
  int32_t dice[4];
  int32_t stateWord;
  int32_t activeChair;
  int32_t turnMs[8];
  int32_t roundGroupsA[3][8];
  int32_t baseScore;
  int32_t secondBaseScore;
  int32_t endReason;
  int32_t roundGroupsB[3][8];
  int32_t currentTurnMs;      // 0 when no chair is active
  int32_t keptResultWord;
  int32_t anyChairSecondFlag;
  int32_t reserved[2];
};
// 111 values of 4 bytes make 444, so adding, dropping or widening a field stops the build here.
static_assert(sizeof(TableStatusRecord) == 444);
