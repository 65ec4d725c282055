// The emulator's TCP link to the editor. The panel side is the client: it connects to the
// editor on 127.0.0.1, sends the client greeting, waits for the server greeting, then handles
// the editor's EmuLinkFrames (0x80-0x84) and sends what the other threads pushed on the send
// queue (SendFifo.h). A closed or failed connection is closed and connected again.
//
// The link sleeps until the editor sends, a message is queued (SendFifo.h) or a stop comes; what
// the queue holds goes out gathered into as few sends as the socket takes.
//
// Received frames: the header bytes are not checked; every complete frame of a read is handled
// and a partial tail waits for the next read, but is dropped with a console line once 50 ms pass
// without data, or when a read begins with its header bytes and is a whole well-formed frame from
// there (LinkStream.h). When the configuration's CRC bit is set, frames carry a CRC-16/MODBUS; one
// with a wrong CRC is dropped and the next frame is looked for at the next pair of its header
// bytes, as it is when a good frame sits inside a partial frame's claimed length.
// Frames shorter than their command needs, or reaching past the variable memory, the register
// file or a send message, are dropped with a console line.
#pragma once
#include <cstddef>
#include <cstdint>

#include "shared/link/EmuLinkFrame.h"

// Thread entry of the link; the argument is unused. Runs until EmuLinkStop (tests only; the
// program never stops it).
void* SocketLinkThread(void* unused);

// The editor's port (default emulink::kPort); read at each connection attempt.
void EmuLinkSetPort(uint16_t port);
// The longest sleep of a connected link with nothing to do (default 100 ms, <= 0 restores it). A
// queued message, a stop and the editor's bytes all wake it sooner; tests make it long so only
// those wake it.
void EmuLinkSetIdleWaitMs(int ms);
// Asks a running link thread to close its connection and return; EmuLinkClearStop allows a
// later start.
void EmuLinkStop();
void EmuLinkClearStop();
// 1 while a connection with a matched greeting is open.
int EmuLinkConnected();
// How many unfinished frames the link has given up, after its quiet time or for a new frame, since
// the process began.
uint32_t EmuLinkPartialFramesDropped();

// The greeting steps on a connected socket. SendClientHandshake: the client text, waiting for
// the socket to be writable at most 100 ms per try and 3 s in all; the number of bytes sent or
// -1. The server greeting is collected on the link thread until its length has arrived.
int SendClientHandshake(int socket);

// Handles one whole frame (L + 3 bytes, as from the reassembler): the command's action, the
// reply pushed on the send queue, and EB_UPDATA posted when variables or curves changed (the
// link itself posts it once per received chunk). Link thread.
void EmuLinkHandleFrame(const uint8_t* frame, size_t size);

// The format of frames the panel sends: the configured header bytes once config.txt was read
// (else 0x5A 0xA5) and the configured CRC switch.
emulink::LinkFormat EmuLinkFormat();

// destination gets `count` 16-bit words from `source`: with `bigEndian` set each byte pair is
// read high byte first, else the bytes are copied unchanged.
void CopyWordsBE(uint16_t* destination, const uint8_t* source, size_t count, int bigEndian);

// ---- Curve channel buffers (command 0x84) ----
// One ring of 1024 samples per channel 0..7 (mask bits 0-7; the curve sheet offers channels 1..8)
// and its write count W: the newest sample is at
// position (W - 1) mod 1024. Written by the link thread, read by the curve renderer.
constexpr int kCurveChannels = 8;
constexpr int kCurveSamples = 1024;
uint32_t CurveWriteCount(int channel);           // 0 outside 0..6
uint16_t CurveSample(int channel, int position); // position taken mod 1024; 0 outside 0..6
void CurveChannelsReset();
