// The QR code display control: the text at its variable address encoded as a QR Code symbol
// (8-bit byte mode, error correction level Q) and drawn black on white at its position.
// Runtime thread only.
#pragma once

#include <qrencode.h>

#include "shared/image/ImageRecord.h"

struct EmuRecord;


constexpr int kQrMaxText = 4096;  // bytes read from variable memory

// The smallest version 2..40 whose level-Q byte capacity is above `length`; 1 for at most 11 or
// 2000 and more bytes, 40 when no version holds it.
int QrVersionForLength(int length);
// The symbol as a 2-byte image: every module n x n pixels (white light, black dark), with a
// margin of m x n pixels on every side (m = -1: 4 modules). Null when it cannot be made.
ImageRecord* QrMatrixToImage(const QRcode* code, int margin, int n);
// Draws the control; the module size is corrected into 5 (below 3) or 10 (above 10) and kept.
void QrBarDisp(EmuRecord* record, int mode);
