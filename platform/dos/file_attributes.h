// The get-file-attributes service: what DOS would report for a path, and the
// test that tells a readable file from everything else named like one.
#pragma once

#include <cstdint>
#include <string>

constexpr uint8_t faReadOnly = 0x01;
constexpr uint8_t faHidden = 0x02;
constexpr uint8_t faSysFile = 0x04;
constexpr uint8_t faVolumeID = 0x08;
constexpr uint8_t faDirectory = 0x10;
constexpr uint8_t faArchive = 0x20;

// Fills attr and returns dosOk, or returns the DOS status of the failure and
// leaves attr 0. Symbolic links are followed. A directory has faDirectory;
// a device, FIFO or socket has faVolumeID, because like a volume label it
// names nothing that can be read as a file. faReadOnly means this program
// may not write the path; faHidden marks a name beginning with ".".
uint16_t GetFileAttr(const std::string& path, uint8_t& attr);

// True when path names a regular file (after symbolic links): the
// attributes can be read and have neither faDirectory nor faVolumeID.
bool IsPlainFile(const std::string& path);
