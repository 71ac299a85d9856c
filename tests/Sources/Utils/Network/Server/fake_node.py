#!/usr/bin/env python3
"""A stand-in capture node written from the wire tables alone. Connects from
the given local address to the server and answers what the server asks:
its device list, frame infos, one colour frame a device, shots, files and
acknowledgements. Prints one line a packet it gets ("command CODE SERIAL
PARAMETER", "status CODE SERIAL A B") and "connected"/"closed".

Devices are KIND:SERIAL; every device has a 4 x 2 colour picture whose
bytes depend on its serial.
Modes: normal; silent (no acknowledgements after the frames); slow=MS
(every answer held back MS milliseconds); hugesize (a head announcing
2^40 bytes); longserial (a 200-byte serial); stray-file (a file nobody
asked for); record-nostep (no NextStep to a recording start);
record-silent (falls silent once its recording started); hugeframe (a
colour frame info larger than any its kind of device makes); hugeparts
(every device announces the largest point cloud its kind makes: together
past what one connection may hold); hugebuffers (custom buffers of the
largest size announced for every device, each with its first chunk);
stray-buffer (after its device list, corners for a serial nobody lists);
record-steps
(each device listens in turn: NextStep answers every StartListen of a
recorded serial, and the recording ends after --steps of them).

A custom buffer prints "buffer NAME SERIAL LENGTH". To
"RequestChessboard3DCorners" (width, height) the node answers with
"TransferChessboard3DCorners": width x height corners (x, y, z) = (0.04 i,
0.04 j, 0.8) of the serial's device, row by row (one fewer in mode
corners-short), then CustomBufferReceived.

A recording (settings record, status 31) lasts --record-ms and records
--frames frames a device, each 24 colour bytes that depend on the serial
and the frame, with a time line of 40 ms steps; on VideoData it is sent
back as a node sends one read from its file, then CommandIsReceived. Each
recorded frame prints "recorded SERIAL INDEX SHA256"."""
import argparse
import hashlib
import os
import socket
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "Command"))
from packet_codec import packet, command, custom_buffer, frame_info, marker, device_info, file_transfer  # noqa: E402

UNSET = (0, 0, -1, -1, [-1.0] * 10)
ATTRIBUTES = [1.25, 0.75, 0.5, -1.0, 3.0, 610.5, 0.0, 1.0, -1.0, 2.0]


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def colour_of(serial):
    return hashlib.sha256(serial).digest()[:24]


def recorded_colour(serial, index):
    return hashlib.sha256(serial + b"/%d" % index).digest()[:24]


def time_line(count):
    return [40 * i + 7 for i in range(count)]


class Node:
    def __init__(self, args):
        self.args = args
        self.devices = []
        for item in args.devices:
            kind, serial = item.split(":", 1)
            self.devices.append((int(kind), serial.encode()))
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind((args.bind, 0))
        self.sock.connect((args.server, args.port))
        self.lock = threading.Lock()
        self.slow = 0
        if args.mode.startswith("slow="):
            self.slow = int(args.mode.split("=", 1)[1]) / 1000.0
        self.answers_quiet = False
        self.files = list(args.file)
        self.recorded = []
        self.steps = 0
        self.buffers = {}

    def send(self, data, held=True):
        if held and self.slow:
            threading.Timer(self.slow, self._send_now, (data,)).start()
        else:
            self._send_now(data)

    def _send_now(self, data):
        try:
            with self.lock:
                self.sock.sendall(data)
        except OSError:
            pass

    def ack(self, code=14, serial=b"alldevices"):
        if not self.answers_quiet:
            self.send(command(serial, code, -1))

    def on_command(self, serial, code, parameter):
        say("command %d %s %d" % (code, serial.decode(errors="replace"), parameter))
        if getattr(self, "silent", False):
            return
        if code == 1:
            if self.args.mode == "hugesize":
                self.send(packet(43, b"X", b"", data_size=1 << 40), held=False)
                return
            if self.args.mode == "longserial":
                self.send(command(b"S" * 200, 14, -1), held=False)
                return
            self.send(device_info(self.devices), held=False)
            if self.args.mode == "hugebuffers":
                for _, serial in self.devices:
                    self.send(packet(37, serial, b"VolumeAndShots\0", total=256 << 20), held=False)
                    self.send(packet(38, serial, b"\1" * 1024, total=256 << 20), held=False)
            if self.args.mode == "stray-buffer":
                self.send(custom_buffer(b"NOSUCH", b"TransferChessboard3DCorners",
                                        struct.pack("<i3f", 1, 0.5, 0.5, 0.5)), held=False)
            if self.args.mode == "stray-file":
                self.send(file_transfer(self.devices[0][1], b"bin", b"stray" * 40, 64), held=False)
        elif 2 <= code <= 5:
            depth_kind = any(k in (1, 7, 9) and s == serial for k, s in self.devices)
            if code == 2 and self.args.mode == "hugeframe":
                self.send(frame_info(2, serial, 8192, 8192, 5, 1, ATTRIBUTES), held=False)
            elif code == 5 and self.args.mode == "hugeparts":
                self.send(frame_info(5, serial, 1920, 1080, 5, 4, ATTRIBUTES), held=False)
            elif code == 2:
                self.send(frame_info(2, serial, 4, 2, 1, 1, ATTRIBUTES), held=False)
            elif code == 3 and depth_kind:
                self.send(frame_info(3, serial, 4, 2, 2, 2, ATTRIBUTES), held=False)
            elif code == 4 and depth_kind:
                self.send(frame_info(4, serial, 4, 2, 4, 3, ATTRIBUTES), held=False)
            else:
                self.send(frame_info(code, serial, *UNSET), held=False)
        elif code == 6:
            data = colour_of(serial)
            self.send(marker(6, serial, b"ColorData") + packet(6, serial, data, total=len(data))
                      + marker(6, serial, b"EndFrame"), held=False)
            say("frame %s %s" % (serial.decode(), hashlib.sha256(data).hexdigest()))
            if self.args.mode == "silent":
                self.answers_quiet = True
        elif code == 11:
            self.ack(13 if parameter == 0 else 12)
            if parameter == 0:
                self.ack(12)
        elif code == 44:
            self.ack(47)
        elif code == 48:
            if self.files:
                name = self.files.pop(0)
                content = open(name, "rb").read()
                self.send(file_transfer(self.devices[0][1], b"bin", content, 1000))
        elif code == 42:
            self.send(command(b"alldevices", 42, self.devices[0][0]))
        elif code == 14:
            say("confirmed %s" % serial.decode())
        elif code == 15 and self.args.mode == "record-steps" and serial in self.recorded:
            self.steps += 1
            self.send(command(b"alldevices", 30, -1))
            if self.steps == self.args.steps:
                self.send(command(b"alldevices", 32, -1))
        elif code == 7 and self.recorded:
            self.send_recording()
        elif code in (10, 15, 16, 52, 53) or 18 <= code <= 29 or 55 <= code <= 62 or code == 7:
            self.ack()

    def on_record_settings(self, rest):
        (count,) = struct.unpack(">i", rest[:4])
        at = 4
        serials = []
        for _ in range(count):
            (length,) = struct.unpack(">i", rest[at:at + 4])
            serials.append(rest[at + 4:at + 4 + length])
            at += 4 + length
        colour, depth, resolution, shots = struct.unpack(">iiii", rest[at:at + 16])
        (timer,) = struct.unpack(">d", rest[at + 16:at + 24])
        is_timer, damping = struct.unpack(">ii", rest[at + 24:at + 32])
        say("record %s %d %d %d %d %.1f %d %d" % (",".join(x.decode() for x in serials), colour, depth, resolution,
                                                   shots, timer, is_timer, damping))
        self.recorded = serials
        if self.args.mode == "record-nostep":
            return
        self.send(command(b"alldevices", 30, -1))
        if self.args.mode == "record-silent":
            self.answers_quiet = True
            self.silent = True
            return
        if self.args.mode == "record-steps":
            return
        threading.Timer(self.args.record_ms / 1000.0, self.send, (command(b"alldevices", 32, -1),)).start()

    def on_custom_buffer(self, status, serial, rest):
        if status == 37:
            self.buffers[serial] = b""
        elif status == 38:
            self.buffers[serial] = self.buffers.get(serial, b"") + rest
        else:
            name = rest.split(b"\0", 1)[0]
            content = self.buffers.pop(serial, b"")
            say("buffer %s %s %d" % (name.decode(errors="replace"), serial.decode(errors="replace"), len(content)))
            if name == b"RequestChessboard3DCorners" and len(content) == 8:
                width, height = struct.unpack("<ii", content)
                count = width * height - (1 if self.args.mode == "corners-short" else 0)
                corners = struct.pack("<i", count)
                for k in range(count):
                    corners += struct.pack("<3f", 0.04 * (k % width), 0.04 * (k // width), 0.8)
                self.send(custom_buffer(serial, b"TransferChessboard3DCorners", corners))
            self.send(command(serial, 40, -1))

    def send_recording(self):
        frames = self.args.frames
        head = struct.pack(">i", len(self.recorded))
        for serial in self.recorded:
            head += struct.pack(">ii", frames, len(serial)) + serial
        out = packet(35, b"alldevices", head)
        for serial in self.recorded:
            for i in range(frames):
                data = recorded_colour(serial, i)
                out += marker(7, serial, b"ColorData", frame=i) + packet(7, serial, data, total=len(data))
                out += marker(7, serial, b"NextFrame")
                say("recorded %s %d %s" % (serial.decode(), i, hashlib.sha256(data).hexdigest()))
            times = time_line(frames)
            out += marker(7, serial, b"TimeLine")
            for k in range(0, len(times), 256):
                chunk = times[k:k + 256]
                out += packet(7, serial, b"".join(struct.pack(">i", t) for t in chunk), packet_index=k // 256,
                              data_size=len(chunk), total=len(times))
            out += marker(7, serial, b"EndFrame")
        self.send(out)
        self.ack()

    def run(self):
        say("connected")
        buffer = b""
        while True:
            try:
                data = self.sock.recv(65536)
            except OSError:
                data = b""
            if not data:
                say("closed")
                return
            buffer += data
            while len(buffer) >= 8:
                (size,) = struct.unpack(">q", buffer[:8])
                if len(buffer) < 8 + size:
                    break
                body, buffer = buffer[8:8 + size], buffer[8 + size:]
                status, length = struct.unpack(">ii", body[:8])
                serial = body[8:8 + length]
                rest = body[8 + length + 24:]
                if status == 8:
                    code, parameter = struct.unpack(">ii", rest[:8])
                    self.on_command(serial, code, parameter)
                elif status == 31:
                    say("status 31")
                    if not getattr(self, "silent", False):
                        self.on_record_settings(rest)
                elif status in (37, 38, 39):
                    self.on_custom_buffer(status, serial, rest)
                elif status == 41:
                    a, b = struct.unpack(">ii", rest[:8])
                    say("status 41 %s %d %d" % (serial.decode(), a, b))
                else:
                    say("status %d %s" % (status, serial.decode(errors="replace")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", default="127.0.0.2")
    parser.add_argument("--server", default="127.0.0.1")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--mode", default="normal")
    parser.add_argument("--file", action="append", default=[])
    parser.add_argument("--record-ms", type=int, default=300)
    parser.add_argument("--frames", type=int, default=3)
    parser.add_argument("--steps", type=int, default=0)
    parser.add_argument("devices", nargs="+")
    Node(parser.parse_args()).run()


if __name__ == "__main__":
    main()
