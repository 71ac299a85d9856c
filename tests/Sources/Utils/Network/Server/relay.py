#!/usr/bin/env python3
"""A relay between one capture station and the server, for holding the
station's packets back. Listens on 127.0.0.1 (prints "port N"), connects
to the server from --bind once the station came, and passes bytes both
ways. A line "slow MS" on stdin holds every later station-to-server byte
back MS milliseconds, in order; "slow 0" passes them on at once again.
Prints "passed N" after each held-back chunk went on."""
import argparse
import collections
import socket
import sys
import threading
import time


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


class Relay:
    def __init__(self, args):
        self.delay = 0.0
        self.held = collections.deque()
        self.ready = threading.Condition()
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        say("port %d" % listener.getsockname()[1])
        self.station, _ = listener.accept()
        self.server = socket.create_connection(("127.0.0.1", args.port), source_address=(args.bind, 0))
        say("connected")

    def to_station(self):
        while True:
            data = self.server.recv(65536)
            if not data:
                break
            self.station.sendall(data)
        self.station.close()

    def from_station(self):
        while True:
            data = self.station.recv(65536)
            with self.ready:
                self.held.append((time.monotonic() + self.delay, data))
                self.ready.notify()
            if not data:
                return

    def to_server(self):
        passed = 0
        while True:
            with self.ready:
                while not self.held:
                    self.ready.wait()
                due, data = self.held.popleft()
            wait = due - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            if not data:
                self.server.close()
                return
            self.server.sendall(data)
            passed += 1
            if wait > 0:
                say("passed %d" % passed)

    def controls(self):
        for line in sys.stdin:
            parts = line.split()
            if len(parts) == 2 and parts[0] == "slow":
                self.delay = int(parts[1]) / 1000.0
                say("slow %s" % parts[1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", required=True)
    parser.add_argument("--port", type=int, required=True)
    relay = Relay(parser.parse_args())
    for work in (relay.to_station, relay.from_station, relay.to_server, relay.controls):
        threading.Thread(target=work, daemon=True).start()
    while True:
        time.sleep(3600)


if __name__ == "__main__":
    main()
