/* The image plug-in interface: what a plug-in ("*.spi", a shared object)
 * exports and what the host passes it. C, so that a plug-in can be written
 * in any language with a C calling convention.
 *
 * Every text is Shift_JIS, except file names, which are the names on disk
 * (UTF-8), ready for fopen. A plug-in answers KSPI_OK (0) on success; any
 * other result means the call gave nothing. Buffers a plug-in hands out are
 * its own: the host gives them back through SpiFree and never through its
 * own allocator. */
#ifndef KEL_SPI_ABI_H
#define KEL_SPI_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results. */
enum {
    KSPI_NOT_IMPLEMENTED = -1, /* the plug-in has no such function */
    KSPI_OK = 0,
    KSPI_ABORTED = 1,          /* the progress callback asked to stop */
    KSPI_UNKNOWN_FORMAT = 2,
    KSPI_BROKEN_DATA = 3,
    KSPI_NO_MEMORY = 4,
    KSPI_MEMORY_ERROR = 5,
    KSPI_READ_ERROR = 6,
    KSPI_RESERVED = 7,
    KSPI_INTERNAL_ERROR = 8
};

/* Plug-in kinds: the text of information 0. */
#define KSPI_KIND_IMPORT "00IN"
#define KSPI_KIND_ARCHIVE "00AM"
#define KSPI_KIND_EXPORT "00XN"

/* The size of the header block IsSupported reads. */
#define KSPI_HEADER_BYTES 2048

/* Source forms, the low bits of `flag`: the source is a file name (`buf`,
 * read from byte `len` on) or memory (`buf`, `len` bytes). */
enum { KSPI_SOURCE_FILE = 0, KSPI_SOURCE_MEMORY = 1, KSPI_SOURCE_MASK = 7 };

/* A buffer handed out by a plug-in: its start and its size in bytes. */
typedef struct KSpiBuffer {
    void* data;
    uint64_t size;
} KSpiBuffer;

typedef struct KSpiPictureInfo {
    int32_t left, top;     /* where the picture is meant to be placed */
    int32_t width, height; /* in pixels */
    uint16_t x_density, y_density;
    int16_t color_depth;   /* bits per pixel */
    KSpiBuffer text;       /* text information, or empty */
} KSpiPictureInfo;

/* Progress: done `num` of `denom`; a non-zero answer asks the plug-in to
 * stop (it then returns KSPI_ABORTED). `data` is the host's own value. */
typedef int (*KSpiProgress)(int num, int denom, intptr_t data);

/* Archive member information. */
typedef struct KSpiFileInfo {
    char method[8];
    uint64_t position;
    uint64_t compsize;
    uint64_t filesize;
    int64_t timestamp;
    char path[200];
    char filename[200];
    uint32_t crc;
} KSpiFileInfo;

/* The entry points, looked up by these names. */
typedef int (*KSpiGetPluginInfo)(int infono, char* buf, int buflen);
/* `head` holds the first KSPI_HEADER_BYTES of the source (zeros past its end). */
typedef int (*KSpiIsSupported)(const char* filename, const unsigned char* head);
typedef int (*KSpiGetPictureInfo)(const char* buf, int64_t len, unsigned flag, KSpiPictureInfo* info);
/* `info` gets the bitmap information header (40 bytes, little-endian) with
 * its colour table; `bits` the pixel rows, each padded to 4 bytes. */
typedef int (*KSpiGetPicture)(const char* buf, int64_t len, unsigned flag, KSpiBuffer* info, KSpiBuffer* bits,
                              KSpiProgress progress, intptr_t data);
typedef KSpiGetPicture KSpiGetPreview;
typedef int (*KSpiGetArchiveInfo)(const char* buf, int64_t len, unsigned flag, KSpiBuffer* list);
typedef int (*KSpiGetFileInfo)(const char* buf, int64_t len, const char* filename, unsigned flag,
                               KSpiFileInfo* info);
typedef int (*KSpiGetFile)(const char* src, int64_t len, char* dest, unsigned flag, KSpiProgress progress,
                           intptr_t data);
typedef int (*KSpiConfigurationDlg)(void* parent, int fnc);
/* Gives back a buffer the plug-in handed out (its `data`). */
typedef void (*KSpiFree)(void* data);

#ifdef __cplusplus
}
#endif

#endif
