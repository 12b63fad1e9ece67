"""A stand-in weighbridge scale on 127.0.0.1 and on a pseudo-terminal pair.

    /usr/bin/python3 standin/scale.py --state DIR [--owner-pid PID] [--weight KG]

Each request byte ENQ (0x05) gets one answer, on TCP and on the serial line
alike. The answer is steered by the file DIR/answer.json, read again for each
request (a missing file means the default: STX "012345" ETX, or with --weight
the line "ST,GS,+<KG as seven digits>kg", a truck on the platform):

    {"kind": "stx", "digits": "012345"}        STX + digits + ETX
    {"kind": "line", "text": "ST,GS,+0012345kg"} the text + CR LF
    {"kind": "garbage"}                        bytes in neither form
    {"kind": "partial"}                        STX and three digits, no ETX
    {"kind": "silent"}                         nothing at all
    {"kind": "flood"}                          5000 digits without an end

Once listening, DIR/scale.env holds SCALE_TCP_PORT and SCALE_TTY (the program's
end of the pseudo-terminal pair, made by socat). SIGTERM ends it and socat.
"""

import argparse
import json
import os
import select
import signal
import socket
import subprocess
import sys
import time
import tty

STX, ETX, ENQ = b"\x02", b"\x03", 0x05


def answer(state, weight):
    try:
        with open(os.path.join(state, "answer.json"), encoding="utf-8") as f:
            wanted = json.load(f)
    except FileNotFoundError:
        wanted = {} if weight is None else {"kind": "line", "text": "ST,GS,+%07dkg" % weight}
    kind = wanted.get("kind", "stx")
    if kind == "stx":
        return STX + wanted.get("digits", "012345").encode("ascii") + ETX
    if kind == "line":
        return wanted.get("text", "ST,GS,+0012345kg").encode("ascii") + b"\r\n"
    if kind == "garbage":
        return b"\x7f\x80zz'?\r\n"
    if kind == "partial":
        return STX + b"012"
    if kind == "flood":
        return b"9" * 5000
    return b""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--state", required=True)
    parser.add_argument("--owner-pid", type=int, default=0)
    parser.add_argument("--weight", type=int, default=None,
                        help="kilograms answered when DIR/answer.json is missing")
    args = parser.parse_args()
    state = os.path.abspath(args.state)

    scale_end = os.path.join(state, "tty.scale")
    app_end = os.path.join(state, "tty.app")
    socat = subprocess.Popen(["socat", "pty,raw,echo=0,link=" + scale_end, "pty,raw,echo=0,link=" + app_end],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(scale_end) and os.path.exists(app_end):
            break
        time.sleep(0.025)
    tty_fd = os.open(scale_end, os.O_RDWR | os.O_NOCTTY)
    tty.setraw(tty_fd)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)

    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))

    env = os.path.join(state, "scale.env")
    with open(env + ".tmp", "w", encoding="utf-8") as f:
        f.write("SCALE_TCP_PORT=%d\nSCALE_TTY=%s\n" % (listener.getsockname()[1], app_end))
    os.replace(env + ".tmp", env)

    clients = []
    try:
        while not stopping:
            if args.owner_pid:
                try:
                    os.kill(args.owner_pid, 0)
                except ProcessLookupError:
                    break
            readable, _, _ = select.select([listener, tty_fd] + clients, [], [], 0.5)
            for r in readable:
                if r is listener:
                    conn, _ = listener.accept()
                    clients.append(conn)
                    continue
                if r is tty_fd:
                    data = os.read(tty_fd, 256)
                    if ENQ in data:
                        os.write(tty_fd, answer(state, args.weight))
                    continue
                data = r.recv(256)
                if not data:
                    clients.remove(r)
                    r.close()
                elif ENQ in data:
                    r.sendall(answer(state, args.weight))
    finally:
        socat.terminate()
        socat.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
