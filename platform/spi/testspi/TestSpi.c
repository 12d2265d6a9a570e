/* Test plug-ins for the image plug-in host, one source built in several
 * forms (see ../CMakeLists.txt). They decode the tiny format
 * "KTST" width height bits: a picture of one colour, 8 or 24 bits per pixel.
 * Every IsSupported call is appended to the file named by $KT_SPI_LOG as
 * "<name> <offset>" (offset 0 when the header starts with the magic, else 128
 * or other), so tests can see who was asked and how often. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/spi/SpiAbi.h"

#ifndef KT_NAME
#define KT_NAME "kt"
#endif
#ifndef KT_MASK
#define KT_MASK "*.kt"
#endif
#ifndef KT_COLOR
#define KT_COLOR 0xFF0000
#endif

#define EXPORT __attribute__((visibility("default")))

static void note(const char* what) {
    const char* log = getenv("KT_SPI_LOG");
    if (!log || !*log) return;
    FILE* f = fopen(log, "a");
    if (!f) return;
    fprintf(f, "%s %s\n", KT_NAME, what);
    fclose(f);
}

static const char* const kInfo[] = {"00IN", "test plug-in " KT_NAME, KT_MASK, "KT test pictures"};

EXPORT int GetPluginInfo(int infono, char* buf, int buflen) {
    if (infono < 0 || infono >= 4 || buflen <= 0) return 0;
    strncpy(buf, kInfo[infono], (size_t)buflen);
    buf[buflen - 1] = '\0';
    return (int)strlen(buf);
}

EXPORT int IsSupported(const char* filename, const unsigned char* head) {
    (void)filename;
    const int ok = memcmp(head, "KTST", 4) == 0;
    note(ok ? "IsSupported ok" : "IsSupported no");
    return ok;
}

/* Reads the 7 header bytes of the source. */
static int read_head(const char* buf, int64_t len, unsigned flag, unsigned char head[7]) {
    if ((flag & KSPI_SOURCE_MASK) == KSPI_SOURCE_MEMORY) {
        if (len < 7) return KSPI_READ_ERROR;
        memcpy(head, buf, 7);
        return KSPI_OK;
    }
    FILE* f = fopen(buf, "rb");
    if (!f) return KSPI_READ_ERROR;
    int ok = fseek(f, (long)len, SEEK_SET) == 0 && fread(head, 1, 7, f) == 7;
    fclose(f);
    return ok && memcmp(head, "KTST", 4) == 0 ? KSPI_OK : KSPI_UNKNOWN_FORMAT;
}

EXPORT int GetPictureInfo(const char* buf, int64_t len, unsigned flag, KSpiPictureInfo* info) {
    unsigned char h[7];
    int r = read_head(buf, len, flag, h);
    if (r != KSPI_OK) return r;
    memset(info, 0, sizeof *info);
    info->width = h[4];
    info->height = h[5];
    info->color_depth = h[6];
    return KSPI_OK;
}

static void put32(unsigned char* p, uint32_t v) {
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

static int decode(const char* buf, int64_t len, unsigned flag, KSpiBuffer* info, KSpiBuffer* bits,
                  KSpiProgress progress, intptr_t data) {
    unsigned char h[7];
    int r = read_head(buf, len, flag, h);
    if (r != KSPI_OK) return r;
    const int w = h[4], ht = h[5], bpp = h[6];
    if (w == 0 || ht == 0 || (bpp != 8 && bpp != 24)) return KSPI_BROKEN_DATA;
#ifdef KT_LIAR
    /* A zero denominator, and a header far larger than the bits it gives. */
    if (progress && progress(1, 0, data)) return KSPI_ABORTED;
#else
    if (progress && progress(0, ht, data)) return KSPI_ABORTED;
#endif
    const uint32_t colors = bpp == 8 ? 256 : 0;
    const size_t head = 40 + 4 * colors;
    const size_t stride = (size_t)((bpp * w + 31) / 32) * 4;
    const size_t nbits = stride * (size_t)ht;
    unsigned char* inf = calloc(1, head);
    unsigned char* pix = calloc(1, nbits);
    if (!inf || !pix) {
        free(inf);
        free(pix);
        return KSPI_NO_MEMORY;
    }
    put32(inf, 40);
#ifdef KT_LIAR
    put32(inf + 4, 60000);
    put32(inf + 8, 60000);
#else
    put32(inf + 4, (uint32_t)w);
    put32(inf + 8, (uint32_t)ht);
#endif
    inf[12] = 1;
    inf[14] = (unsigned char)bpp;
    const unsigned char red = (KT_COLOR >> 16) & 0xFF, green = (KT_COLOR >> 8) & 0xFF, blue = KT_COLOR & 0xFF;
    if (bpp == 8) {
        put32(inf + 32, 0); /* colours used: all 256 */
        unsigned char* e = inf + 40 + 4;  /* entry 1 is the picture's colour */
        e[0] = blue;
        e[1] = green;
        e[2] = red;
        for (int y = 0; y < ht; ++y) memset(pix + stride * (size_t)y, 1, (size_t)w);
    } else {
        for (int y = 0; y < ht; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char* p = pix + stride * (size_t)y + 3 * (size_t)x;
                p[0] = blue;
                p[1] = green;
                p[2] = red;
            }
    }
    if (progress && progress(ht, ht, data)) {
        free(inf);
        free(pix);
        return KSPI_ABORTED;
    }
    info->data = inf;
    info->size = head;
    bits->data = pix;
    bits->size = nbits;
    return KSPI_OK;
}

#ifndef KT_NO_GETPICTURE
EXPORT int GetPicture(const char* buf, int64_t len, unsigned flag, KSpiBuffer* info, KSpiBuffer* bits,
                      KSpiProgress progress, intptr_t data) {
    note("GetPicture");
    return decode(buf, len, flag, info, bits, progress, data);
}
#endif

#ifndef KT_NO_GETPREVIEW
EXPORT int GetPreview(const char* buf, int64_t len, unsigned flag, KSpiBuffer* info, KSpiBuffer* bits,
                      KSpiProgress progress, intptr_t data) {
    note("GetPreview");
    return decode(buf, len, flag, info, bits, progress, data);
}
#endif

EXPORT void SpiFree(void* data) { free(data); }
