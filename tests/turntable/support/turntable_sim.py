#!/usr/bin/env python3
"""A stand-in turntable on one end of a pseudo-terminal pair.

It speaks the device side of the turntable's serial protocol: commands
"#name." or "#name:arg." in, replies "[#name(:arg).value]" out, with a line
feed after each reply once "#SetSendNewLines:1." has arrived. Motions take
their real time (steps / speed), scaled by --time-scale. Standard library only.
"""
import argparse
import json
import os
import re
import select
import sys
import termios
import time
import tty

FRAME = re.compile(rb"#([A-Za-z]+)(?::(-?[0-9]+))?\.")


class Turntable:
    def __init__(self, args, fd, transcript):
        self.args = args
        self.fd = fd
        self.transcript = transcript
        self.steps_per_turn = 12800
        self.max_speed = 4273
        self.speed = 4273
        self.acceleration = 12800
        self.engine = False
        self.new_lines = False
        self.angle = 0.0
        self.pending = b""
        self.motions = []  # queued: [name, arg, steps (None = endless), direction]
        self.current = None  # [name, arg, steps_left or None, direction, last_time]
        self.start = time.monotonic()

    # -- output ---------------------------------------------------------
    def reply(self, name, arg, value):
        if self.args.silent:
            return b""
        head = "[#" + name + (":" + arg if arg is not None else "") + "." + value + "]"
        text = head.encode() + (b"\n" if self.new_lines else b"")
        if self.args.noise:
            text = b"noise~" + text + b"\r"
        return text

    def send(self, data):
        if not data:
            return
        step = self.args.split if self.args.split > 0 else len(data)
        for i in range(0, len(data), step):
            os.write(self.fd, data[i:i + step])
            if step < len(data):
                time.sleep(0.002)

    def log(self, data_in, data_out):
        if not self.transcript:
            return
        entry = {"t": round(time.monotonic() - self.start, 4),
                 "in": data_in.decode("latin-1"), "out": data_out.decode("latin-1"),
                 "angle": round(self.angle, 4)}
        self.transcript.write(json.dumps(entry) + "\n")
        self.transcript.flush()

    def write_angle(self):
        if not self.args.angle_file:
            return
        tmp = self.args.angle_file + ".tmp"
        # The angle, when it held (on the monotonic clock a camera following
        # the table reads too) and the speed it turns at from then, in
        # degrees a second: a late reader still places every moment.
        rate = 0.0
        if self.current:
            rate = self.current[3] * self.speed / max(self.args.time_scale, 1e-6) / self.steps_per_turn * 360.0
        with open(tmp, "w") as f:
            f.write("%.4f %.6f %.4f\n" % (self.angle, time.monotonic(), rate))
        os.replace(tmp, self.args.angle_file)

    # -- commands ---------------------------------------------------------
    def handle(self, name, arg):
        out = b""
        if name == "SetSendNewLines":
            self.new_lines = arg == "1"
            out += self.reply(name, arg, "Success")
        elif name == "GetVersionInfo":
            out += self.reply(name, arg, "Success" if self.args.version_success else "SIM 1 0")
        elif name == "GetStepsPerRound":
            out += self.reply(name, arg, str(self.steps_per_turn))
        elif name == "GetMaxAllowedSpeed":
            out += self.reply(name, arg, str(self.max_speed))
        elif name == "SetTargetSpeed":
            self.speed = max(1, min(int(arg or 0), self.max_speed))
            out += self.reply(name, arg, "Success")
        elif name == "SetAcceleration":
            self.acceleration = int(arg or 0)
            out += self.reply(name, arg, "Success")
        elif name == "SetEngineEnabled":
            self.engine = arg == "1"
            out += self.reply(name, arg, "Success")
        elif name == "RotateSteps":
            steps = int(arg or 0)
            self.motions.append([name, arg, abs(steps), 1 if steps >= 0 else -1])
        elif name == "RotateInfinite":
            self.motions.append([name, arg, None, 1 if (arg or "1") != "-1" else -1])
        elif name == "CancelRotation":
            if self.args.ignore_cancel:
                return out
            if self.current:
                out += self.reply(self.current[0], self.current[1], "Canceled")
                self.current = None
            self.motions.clear()
        return out

    def feed(self, data):
        self.pending += data
        out = b""
        while True:
            match = FRAME.search(self.pending)
            if not match:
                # keep at most one partial frame
                hash_at = self.pending.rfind(b"#")
                self.pending = self.pending[hash_at:] if hash_at >= 0 else b""
                break
            name = match.group(1).decode()
            arg = match.group(2).decode() if match.group(2) is not None else None
            self.pending = self.pending[match.end():]
            out += self.handle(name, arg)
            out += self.start_next_motion()
        return out

    # -- motion -----------------------------------------------------------
    def start_next_motion(self):
        if self.current or not self.motions:
            return b""
        name, arg, steps, direction = self.motions.pop(0)
        self.engine = True
        self.current = [name, arg, steps, direction, time.monotonic()]
        return self.reply(name, arg, "Processing")

    def advance(self):
        out = b""
        while self.current:
            name, arg, left, direction, last = self.current
            now = time.monotonic()
            steps_per_second = self.speed / max(self.args.time_scale, 1e-6)
            possible = (now - last) * steps_per_second
            done = possible if left is None else min(possible, left)
            self.angle += direction * done / self.steps_per_turn * 360.0
            self.current[4] = now
            if left is None:
                break
            self.current[2] = left - done
            if self.current[2] > 1e-9:
                break
            self.current = None
            out += self.reply(name, arg, "Success")
            out += self.start_next_motion()
        return out

    def time_to_next_event(self):
        if not self.current or self.current[2] is None:
            return 0.05 if self.current else 0.2
        steps_per_second = self.speed / max(self.args.time_scale, 1e-6)
        return max(0.0, self.current[2] / steps_per_second)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("port", help="the device end of the pty pair")
    parser.add_argument("--time-scale", type=float, default=1.0)
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--version-success", action="store_true")
    parser.add_argument("--split", type=int, default=0)
    parser.add_argument("--noise", action="store_true")
    parser.add_argument("--ignore-cancel", action="store_true",
                        help="keep turning when a cancel arrives (a table that misses it)")
    parser.add_argument("--hang-up-after", type=float, default=0.0,
                        help="seconds after the first command to close the line")
    parser.add_argument("--angle-file", default="")
    parser.add_argument("--tick", type=float, default=0.2,
                        help="longest wait between position updates while turning")
    parser.add_argument("--transcript", default="")
    args = parser.parse_args()

    fd = os.open(args.port, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(fd, termios.TCSANOW)
    transcript = open(args.transcript, "a") if args.transcript else None
    table = Turntable(args, fd, transcript)
    table.write_angle()
    print("ready", flush=True)

    first_command = None
    while True:
        if args.hang_up_after > 0 and first_command is not None and \
                time.monotonic() - first_command >= args.hang_up_after:
            break
        # While the table turns the position goes on file at least every
        # --tick seconds (a camera following it sees that fine an angle).
        wait = min(table.time_to_next_event(), args.tick if table.current else 0.2)
        readable, _, _ = select.select([fd], [], [], wait)
        data = b""
        if readable:
            try:
                data = os.read(fd, 4096)
            except OSError:
                break
            if not data:
                break
            if first_command is None:
                first_command = time.monotonic()
        out = table.feed(data) if data else b""
        out += table.advance()
        # The position is on file before the table reports reaching it, as a
        # real table has arrived before it says so.
        table.write_angle()
        table.send(out)
        if data or out:
            table.log(data, out)
    os.close(fd)
    return 0


if __name__ == "__main__":
    sys.exit(main())
