// Mount points: a drive is ready when something is mounted on its root, and
// killtree never enters one inside the tree it removes.
#pragma once

// True when a file system is mounted on the open directory. The kernel's
// mount-root attribute sees a bind mount of a folder of the same file
// system too; where it is missing, only a mount of another device shows.
bool IsMountPoint(int directory);
