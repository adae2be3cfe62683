// The DOS I/O status: 0 for success, otherwise the DOS error code closest to
// what the system reported, or 150 + a critical-error code for a disk
// hardware fault (152: drive not ready).
#pragma once

#include <cstdint>

constexpr uint16_t dosOk = 0;
constexpr uint16_t dosInvalidFunction = 1;
constexpr uint16_t dosFileNotFound = 2;
constexpr uint16_t dosPathNotFound = 3;
constexpr uint16_t dosTooManyOpenFiles = 4;
constexpr uint16_t dosAccessDenied = 5;
constexpr uint16_t dosInvalidHandle = 6;
constexpr uint16_t dosNotEnoughMemory = 8;
constexpr uint16_t dosInvalidDrive = 15;
constexpr uint16_t dosNotSameDevice = 17;
constexpr uint16_t dosNoMoreFiles = 18;
constexpr uint16_t dosSharingViolation = 32;
constexpr uint16_t dosDiskFull = 39;
constexpr uint16_t dosFileExists = 80;

constexpr uint16_t dosCriticalErrorBase = 150;
constexpr uint16_t dosWriteProtected = 150;  // critical error 0
constexpr uint16_t dosDriveNotReady = 152;   // critical error 2
constexpr uint16_t dosWriteFault = 160;      // critical error 10
constexpr uint16_t dosReadFault = 161;       // critical error 11
constexpr uint16_t dosGeneralFailure = 162;  // critical error 12

// Maps a system errno value to the DOS status.
uint16_t DosStatusFromErrno(int error);
