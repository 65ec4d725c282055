#!/usr/bin/env python3
"""A host for the emulator: writes a word into its variable memory over the link, reads it back.

    python3 docs/example_host.py [address] [value]      (then start TarnusEmulator)
"""
import socket, struct, sys

def read_exactly(link, n):
    data = b""
    while len(data) < n:
        more = link.recv(n - len(data))
        if not more:
            sys.exit("the emulator closed the link")
        data += more
    return data

address = int(sys.argv[1], 0) if len(sys.argv) > 1 else 0x0010
value = int(sys.argv[2], 0) if len(sys.argv) > 2 else 0x1234
server = socket.create_server(("127.0.0.1", 3314))          # the host listens, the emulator connects
print("listening on 127.0.0.1:3314", flush=True)
link, _ = server.accept()
print("emulator:", read_exactly(link, 20).decode(), flush=True)   # "TarnusEmu link hello"
link.sendall(b"TarnusEdit link ready")                       # the host's answer, 21 bytes
# Frames: 5A A5, length of what follows, command, big-endian fields.
link.sendall(bytes([0x5A, 0xA5, 5, 0x82]) + struct.pack(">HH", address, value))  # write 1 word
link.sendall(bytes([0x5A, 0xA5, 4, 0x83]) + struct.pack(">HB", address, 1))      # read 1 word
reply = read_exactly(link, 9)                                # 5A A5 06 83, address, count, word
got_address, count, word = struct.unpack(">HBH", reply[4:9])
print("0x%04X = 0x%04X" % (got_address, word), flush=True)
