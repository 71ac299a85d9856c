#!/usr/bin/env python3
"""An encoder of the multi-device packets written from the wire tables alone
(big-endian, doubles for floats), independent of the studio's own code.
Writes the packets of one scenario ("server" or "client") to stdout."""
import struct
import sys

HEAD = ">qii"


def packet(status, serial=b"", payload=b"", packet_index=0, data_size=None, frame=0, total=0):
    if data_size is None:
        data_size = len(payload)
    body = struct.pack(">ii", status, len(serial)) + serial
    body += struct.pack(">iqiq", packet_index, data_size, frame, total) + payload
    return struct.pack(">q", len(body)) + body


def command(serial, code, parameter):
    return packet(8, serial, struct.pack(">ii", code, parameter), data_size=0)


def frame_info(status, serial, width, height, pixel, stream, attributes):
    payload = struct.pack(">iiii", width, height, pixel, stream)
    payload += b"".join(struct.pack(">d", a) for a in attributes)
    assert len(payload) == 96
    return packet(status, serial, payload, data_size=0)


def marker(status, serial, name, frame=0):
    return packet(status, serial, name.ljust(24, b"\0"), frame=frame)


def device_info(devices):
    payload = struct.pack(">i", len(devices))
    for kind, serial in devices:
        payload += struct.pack(">ii", kind, len(serial)) + serial
    return packet(1, b"", payload, data_size=0)


def custom_buffer(serial, name, content):
    out = packet(37, serial, name + b"\0", total=len(content))
    for i in range(0, len(content), 1024):
        chunk = content[i:i + 1024]
        out += packet(38, serial, chunk, packet_index=i // 1024, total=len(content))
    return out + packet(39, serial, name + b"\0", total=len(content))


def file_transfer(serial, extension, content, piece):
    out = packet(49, serial, struct.pack(">i", len(extension)) + extension)
    for i in range(0, len(content), piece):
        out += packet(49, serial, content[i:i + piece], total=len(content))
    return out + packet(50, serial)


def message(status, text):
    utf16 = text.encode("utf-16-be")
    payload = struct.pack(">I", 12 * 3600000 + 34 * 60000 + 56000) + struct.pack(">I", len(utf16)) + utf16
    return packet(status, b"", payload)


def server_scenario():
    attributes = [1.25, 0.75, 0.5, -1.0, 3.0, 610.5, 0.0, 1.0, -1.0, 2.0]
    devices = [(9, b"INTEL01"), (6, b"WEB02")]
    out = device_info(devices)
    out += frame_info(2, b"INTEL01", 4, 2, 1, 1, attributes)
    out += frame_info(3, b"INTEL01", 4, 2, 2, 2, attributes)
    out += frame_info(4, b"INTEL01", 4, 2, 4, 3, attributes)
    out += frame_info(5, b"INTEL01", 0, 0, -1, -1, [-1.0] * 10)
    out += frame_info(2, b"WEB02", 4, 2, 1, 1, attributes)
    # The node announces itself again: the list stays one record a serial
    # and the first frame infos stand.
    out += device_info(devices)
    out += frame_info(2, b"WEB02", 8, 8, 7, 1, [9.0] * 10)
    # A live frame whose 24 colour bytes spell a marker's name.
    out += marker(6, b"WEB02", b"ColorData")
    out += packet(6, b"WEB02", b"EndFrame".ljust(24, b"\0"), total=24)
    out += marker(6, b"WEB02", b"EndFrame")
    out += command(b"INTEL01", 14, -1)
    out += message(12, "shot done")
    corners = struct.pack("<i", 2) + struct.pack("<6f", 1, 2, 3, 4, 5, 6)
    out += custom_buffer(b"INTEL01", b"TransferChessboard3DCorners", corners)
    out += packet(43, b"INTEL01", bytes(range(200)), total=200)
    out += file_transfer(b"INTEL01", b"vxv", bytes(i % 251 for i in range(3000)), 2048)
    return out


def client_scenario():
    out = command(b"alldevices", 15, 5)
    settings = struct.pack(">i", 2)
    for serial in (b"A1", b"B22"):
        settings += struct.pack(">i", len(serial)) + serial
    settings += struct.pack(">iiii", 1, 0, 1080, 12) + struct.pack(">d", 0.5) + struct.pack(">ii", 1, 0)
    out += packet(31, b"alldevices", settings, data_size=0)
    out += packet(41, b"A1", struct.pack(">ii", 3, 1), data_size=0)
    out += custom_buffer(b"A1", b"SensorSpecificParameter", struct.pack("<ii", 7, 9))
    out += custom_buffer(b"A1", b"VolumeAndCalib", bytes(i % 256 for i in range(2048)))
    out += file_transfer(b"A1", b"bin", b"", 1024)
    return out


if __name__ == "__main__":
    scenario = {"server": server_scenario, "client": client_scenario}[sys.argv[1]]
    sys.stdout.buffer.write(scenario())
