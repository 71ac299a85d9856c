#!/usr/bin/env python3
"""A stand-in multi-device server on loopback, written from the wire tables
alone. Listens on the address given (port 0: one the system picks, printed
as "port N"), takes one station, and prints what the station sends, one line
a packet: "connected", "devices KIND:SERIAL ...", "command CODE SERIAL
PARAMETER", "file SERIAL SHA256" (a whole transferred file), "status CODE
SERIAL" otherwise; frame infos as "frameinfo STATUS SERIAL WIDTHxHEIGHT
PIXEL STREAM", the parts of a frame (6) or recorded video (7) up to their
"EndFrame" as "frame SERIAL ..." or "video SERIAL ...", each part
"NAME@FRAME:SHA256" (a time line "TimeLine:T1,T2,..."), a HeadVideo record
as "headvideo SERIAL:LENGTH ...", a custom buffer as "buffer SERIAL NAME HEX".
Lines on stdin are sent to the station: "send CODE SERIAL
PARAMETER"; "buffer SERIAL NAME HEX" (a custom buffer); "file SERIAL EXT
HEX" (a file); "quit" closes
everything."""
import hashlib
import os
import selectors
import socket
import struct
import sys


def packet(status, serial=b"", payload=b"", data_size=None):
    if data_size is None:
        data_size = len(payload)
    body = struct.pack(">ii", status, len(serial)) + serial
    body += struct.pack(">iqiq", 0, data_size, 0, 0) + payload
    return struct.pack(">q", len(body)) + body


def custom_buffer(serial, name, content):
    def part(status, payload, index=0):
        body = struct.pack(">ii", status, len(serial)) + serial
        body += struct.pack(">iqiq", index, len(payload), 0, len(content)) + payload
        return struct.pack(">q", len(body)) + body
    out = part(37, name + b"\0")
    for i in range(0, len(content), 1024):
        out += part(38, content[i:i + 1024], i // 1024)
    return out + part(39, name + b"\0")


def file_transfer(serial, extension, content):
    def part(status, payload, total=0):
        body = struct.pack(">ii", status, len(serial)) + serial
        body += struct.pack(">iqiq", 0, len(payload), 0, total) + payload
        return struct.pack(">q", len(body)) + body
    return (part(49, struct.pack(">i", len(extension)) + extension) + part(49, content, len(content))
            + part(50, b""))


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


class Station:
    def __init__(self, sock):
        self.sock = sock
        self.buffer = b""
        self.files = {}
        self.buffers = {}
        # Per serial: the parts of the frame or video in progress, the
        # marker last seen with its frame index, time-line entries owed.
        self.parts = {}
        self.marker = {}
        self.timeline = {}

    def feed(self, data):
        self.buffer += data
        while len(self.buffer) >= 8:
            (size,) = struct.unpack(">q", self.buffer[:8])
            if size < 32 or size > 64 * 1024 * 1024:
                say("bad packet size %d" % size)
                self.buffer = b""
                return
            if len(self.buffer) < 8 + size:
                return
            body = self.buffer[8:8 + size]
            self.buffer = self.buffer[8 + size:]
            self.handle(body)

    def handle(self, body):
        status, length = struct.unpack(">ii", body[:8])
        serial = body[8:8 + length].decode("latin-1")
        rest = body[8 + length:]
        payload = rest[24:]
        if status == 8:
            code, parameter = struct.unpack(">ii", payload[:8])
            say("command %d %s %d" % (code, serial, parameter))
        elif status == 1:
            (count,) = struct.unpack(">i", payload[:4])
            at, devices = 4, []
            for _ in range(count):
                kind, n = struct.unpack(">ii", payload[at:at + 8])
                devices.append("%d:%s" % (kind, payload[at + 8:at + 8 + n].decode("latin-1")))
                at += 8 + n
            say("devices " + " ".join(devices))
        elif status == 49:
            # The first piece names the suffix; the rest are the bytes.
            if serial not in self.files:
                self.files[serial] = b""
            else:
                self.files[serial] += payload
        elif status == 37:
            self.buffers[serial] = b""
        elif status == 38:
            self.buffers[serial] = self.buffers.get(serial, b"") + payload
        elif status == 39:
            name = payload.rstrip(b"\0").decode("latin-1")
            say("buffer %s %s %s" % (serial, name, self.buffers.pop(serial, b"").hex()))
        elif status in (2, 3, 4, 5):
            width, height, pixel, stream = struct.unpack(">iiii", payload[:16])
            say("frameinfo %d %s %dx%d %d %d" % (status, serial, width, height, pixel, stream))
        elif status in (6, 7):
            self.frame_packet(status, serial, rest, payload)
        elif status == 35:
            (count,) = struct.unpack(">i", payload[:4])
            at, devices = 4, []
            for _ in range(count):
                length, n = struct.unpack(">ii", payload[at:at + 8])
                devices.append("%s:%d" % (payload[at + 8:at + 8 + n].decode("latin-1"), length))
                at += 8 + n
            say(" ".join(["headvideo"] + devices))
        elif status == 50:
            content = self.files.pop(serial, b"")
            say("file %s %s" % (serial, hashlib.sha256(content).hexdigest()))
        else:
            say("status %d %s" % (status, serial))


    def frame_packet(self, status, serial, rest, payload):
        index, data_size, frame, total = struct.unpack(">iqiq", rest[:24])
        parts = self.parts.setdefault(serial, [])
        owed = self.timeline.get(serial)
        if owed:
            entries = struct.unpack(">%di" % data_size, payload[:4 * data_size])
            owed["times"] += entries
            if len(owed["times"]) >= total:
                parts.append("TimeLine:" + ",".join(str(t) for t in owed["times"]))
                del self.timeline[serial]
            return
        if data_size == 24 and index == 0 and total == 0:
            name = payload.rstrip(b"\0").decode("latin-1")
            if name == "EndFrame":
                say(" ".join(["frame" if status == 6 else "video", serial] + parts))
                self.parts[serial] = []
            elif name == "TimeLine":
                self.timeline[serial] = {"times": ()}
            elif name != "NextFrame":
                self.marker[serial] = "%s@%d" % (name, frame)
            return
        parts.append("%s:%s" % (self.marker.get(serial, "?"), hashlib.sha256(payload).hexdigest()))


def main():
    host = sys.argv[1]
    port = int(sys.argv[2])
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((host, port))
    listener.listen(1)
    say("port %d" % listener.getsockname()[1])
    events = selectors.DefaultSelector()
    events.register(listener, selectors.EVENT_READ, "listener")
    events.register(sys.stdin, selectors.EVENT_READ, "stdin")
    station = None
    pending = b""
    while True:
        for key, _ in events.select():
            if key.data == "listener":
                sock, _ = listener.accept()
                if station:
                    sock.close()
                    continue
                station = Station(sock)
                events.register(sock, selectors.EVENT_READ, "station")
                say("connected")
            elif key.data == "station":
                data = station.sock.recv(65536)
                if not data:
                    events.unregister(station.sock)
                    station.sock.close()
                    station = None
                    say("disconnected")
                    continue
                station.feed(data)
            else:
                # Read unbuffered: lines left in a buffer would not wake the
                # selector again.
                data = os.read(sys.stdin.fileno(), 65536)
                pending += data
                lines = pending.split(b"\n")
                pending = lines.pop()
                if not data:
                    lines.append(b"quit")
                for line in lines:
                    words = line.decode("latin-1").split()
                    if not words:
                        continue
                    if words[0] == "quit":
                        if station:
                            station.sock.close()
                        listener.close()
                        return
                    if words[0] == "buffer" and station:
                        serial, name = words[1].encode("latin-1"), words[2].encode("latin-1")
                        station.sock.sendall(custom_buffer(serial, name, bytes.fromhex(words[3])))
                    if words[0] == "file" and station:
                        serial, extension = words[1].encode("latin-1"), words[2].encode("latin-1")
                        station.sock.sendall(file_transfer(serial, extension, bytes.fromhex(words[3])))
                    if words[0] == "send" and station:
                        code, serial, parameter = int(words[1]), words[2].encode("latin-1"), int(words[3])
                        station.sock.sendall(packet(8, serial, struct.pack(">ii", code, parameter), data_size=0))


if __name__ == "__main__":
    main()
