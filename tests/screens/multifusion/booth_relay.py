#!/usr/bin/env python3
"""A relay between one booth station and the server. Listens on 127.0.0.1
(prints "port N"), connects to the server from --bind once the station
came ("connected") and passes bytes both ways. With --rate B the station's
bytes reach the server at B bytes a second at most (printing "passed N"
for every further megabyte). With --malformed the server's request for the
station's file never reaches the station: the relay answers it with a
packet whose serial is longer than the packet ("malformed sent")."""
import argparse
import socket
import struct
import sys
import threading
import time

SEND_FILE = 48
COMMAND = 8


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


class Relay:
    def __init__(self, args):
        self.args = args
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        say("port %d" % listener.getsockname()[1])
        self.station, _ = listener.accept()
        self.server = socket.create_connection(("127.0.0.1", args.port), source_address=(args.bind, 0))
        self.to_server_lock = threading.Lock()
        say("connected")

    def send_to_server(self, data):
        with self.to_server_lock:
            self.server.sendall(data)

    def station_to_server(self):
        passed = 0
        started = time.monotonic()
        reported = 0
        try:
            while True:
                data = self.station.recv(16384)
                if not data:
                    break
                self.send_to_server(data)
                passed += len(data)
                if self.args.rate > 0:
                    due = started + passed / self.args.rate
                    wait = due - time.monotonic()
                    if wait > 0:
                        time.sleep(wait)
                    if passed - reported >= 1 << 20:
                        reported = passed
                        say("passed %d" % passed)
        except OSError:
            pass
        try:
            self.server.shutdown(socket.SHUT_WR)
        except OSError:
            pass

    def is_file_request(self, body):
        if len(body) < 8:
            return False
        status, serial_length = struct.unpack(">ii", body[:8])
        at = 8 + serial_length + 24
        if status != COMMAND or serial_length < 0 or len(body) < at + 8:
            return False
        (code,) = struct.unpack(">i", body[at:at + 4])
        return code == SEND_FILE

    def server_to_station(self):
        pending = b""
        try:
            while True:
                data = self.server.recv(65536)
                if not data:
                    break
                if not self.args.malformed:
                    self.station.sendall(data)
                    continue
                pending += data
                while len(pending) >= 8:
                    (length,) = struct.unpack(">q", pending[:8])
                    if length < 0 or len(pending) < 8 + length:
                        break
                    whole, pending = pending[:8 + length], pending[8 + length:]
                    if self.is_file_request(whole[8:]):
                        self.send_to_server(struct.pack(">q", 12) + struct.pack(">iii", COMMAND, 1 << 20, 0))
                        say("malformed sent")
                    else:
                        self.station.sendall(whole)
        except OSError:
            pass
        try:
            self.station.close()
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--rate", type=int, default=0)
    parser.add_argument("--malformed", action="store_true")
    relay = Relay(parser.parse_args())
    work = [threading.Thread(target=w, daemon=True) for w in (relay.station_to_server, relay.server_to_station)]
    for thread in work:
        thread.start()
    for thread in work:
        thread.join()


if __name__ == "__main__":
    main()
