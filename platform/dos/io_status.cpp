/*
 * Folds the many errno values into the few DOS codes, so several causes can share one status and
 * the original errno cannot be recovered from it.
 */
#include "io_status.h"

#include <cerrno>

uint16_t DosStatusFromErrno(int error) {
    switch (error) {
        // Zero maps to success, so a caller must pass the errno of the failed call before another
        // call can change it.
        case 0:
            return dosOk;
        case ENOENT:
            return dosFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return dosPathNotFound;
        case EMFILE:
        case ENFILE:
            return dosTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ENOTEMPTY:
        case EBUSY:
            return dosAccessDenied;
        case EBADF:
            return dosInvalidHandle;
        case ENOMEM:
            return dosNotEnoughMemory;
        case EXDEV:
            return dosNotSameDevice;
        case ETXTBSY:
            return dosSharingViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return dosDiskFull;
        case EEXIST:
            return dosFileExists;
        case EROFS:
            return dosWriteProtected;
        case ENOMEDIUM:
        case ENXIO:
        case ENODEV:
            return dosDriveNotReady;
        case EIO:
            return dosGeneralFailure;
        case EPIPE:
            return dosWriteFault;
        // An unlisted error, such as EINVAL, still comes out nonzero and is not mistaken for
        // success.
        default:
            return dosInvalidFunction;
    }
}
