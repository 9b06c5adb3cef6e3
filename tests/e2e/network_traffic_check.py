#!/usr/bin/env python3
"""Checks the traffic logs and relay counts of the network loss test.

Usage: network_traffic_check.py ARTIFACT_FOLDER NAME...

NAME_traffic.txt (one per player, written by the game's --traffic-log):
  <ms> self <id> <socket bytes sent> <socket bytes received>
  <ms> player <id> <guaranteed sent> <guaranteed received> <other sent> <other received> <unknown>
  <ms> gone <id> <how>   (a player left this one's session: "silent" or "disconnected N")
stopped_ms.txt: when the test began ending the games, on the logs' clock.
relay_start.txt / relay_end.txt (the relay's counts when all four were in
and when they parked), with relay_start_time.txt / relay_end_time.txt:
  <from> <to> <datagrams> <bytes> <lost>
Player N (from 0) is 127.0.0.(21+N) to the relay.
"""
import collections
import sys

STALL_MS = 3000          # the longest gap allowed between a player's log lines
SETTLE_MS = 4000         # time a guaranteed record gets to arrive through the loss
MAX_BYTES_PER_SECOND = 2048  # per pair of players, both ways together


def read_log(path):
    own_id = None
    times = []
    counts = collections.defaultdict(list)  # peer id -> [(ms, gsent, grecv, osent, orecv)]
    gone = []  # (ms, peer id, how)
    with open(path) as f:
        for line in f:
            if line.startswith("#"):
                continue
            words = line.split()
            ms = int(words[0])
            if words[1] == "self":
                if int(words[2]) != 0:
                    own_id = int(words[2])
                times.append(ms)
            elif words[1] == "gone":
                gone.append((ms, int(words[2]), " ".join(words[3:])))
            else:
                counts[int(words[2])].append((ms, *map(int, words[3:8])))
    return own_id, times, counts, gone


def main():
    folder, names = sys.argv[1], sys.argv[2:]
    logs = {n: read_log(f"{folder}/{n}_traffic.txt") for n in names}
    failures = []

    for n, (own, times, _, _) in logs.items():
        gaps = [b - a for a, b in zip(times, times[1:])]
        worst = max(gaps, default=0)
        at = times[gaps.index(worst)] - times[0] if gaps else 0
        print(f"{n}: id {own}, {len(times)} log lines, longest gap {worst} ms ({at} ms after its first line)")
        if own is None:
            failures.append(f"{n} never had a player id")
        if worst > STALL_MS:
            failures.append(f"{n} stalled for {worst} ms")

    ids = {n: logs[n][0] for n in names}
    name_of = {i: n for n, i in ids.items()}
    # Nobody leaves this match before the test ends it: any departure
    # earlier is a player lost.
    try:
        with open(f"{folder}/stopped_ms.txt") as f:
            stopped = int(f.read())
    except FileNotFoundError:
        stopped = None
    for n, (_, times, _, gone) in logs.items():
        for ms, peer, how in gone:
            if stopped is not None and ms >= stopped:
                continue
            since = ms - times[0] if times else ms
            failures.append(f"{n} lost {name_of.get(peer, peer)} ({how}) {since} ms after its first log line")
    for s in names:
        for r in names:
            if s == r:
                continue
            sent = logs[s][2].get(ids[r], [])
            received = logs[r][2].get(ids[s], [])
            if not sent or not received:
                failures.append(f"no traffic between {s} and {r}")
                continue
            # Everything sent by t has arrived by t + SETTLE_MS ...
            late = 0
            for ms, gsent, *_ in sent:
                later = [row for row in received if row[0] >= ms + SETTLE_MS]
                if later and later[0][2] < gsent:
                    late += 1
            # ... and nothing arrived that was not sent.
            invented = 0
            for ms, _, grecv, *_ in received:
                later = [row for row in sent if row[0] >= ms]
                if later and later[0][1] < grecv:
                    invented += 1
            print(f"{s} -> {r}: {sent[-1][1]} guaranteed records sent, {received[-1][2]} received; "
                  f"{sent[-1][3]} others sent, {received[-1][4]} received; "
                  f"{received[-1][5]} from a sender {r} did not know")
            if received[-1][5]:
                failures.append(f"{r} took {received[-1][5]} records from {s} before it knew {s}")
            if late:
                failures.append(f"{s} -> {r}: {late} times a guaranteed record had not arrived "
                                f"{SETTLE_MS} ms after it was counted as sent")
            if invented:
                failures.append(f"{s} -> {r}: more guaranteed records received than sent")
            if sent[-1][1] < 10:
                failures.append(f"{s} -> {r}: only {sent[-1][1]} guaranteed records in the whole match")

    def relay(name):
        rows = {}
        with open(f"{folder}/{name}.txt") as f:
            for line in f:
                a, b, datagrams, size, lost = line.split()
                rows[(a, b)] = (int(datagrams), int(size), int(lost))
        with open(f"{folder}/{name}_time.txt") as f:
            return rows, int(f.read())

    start, t0 = relay("relay_start")
    end, t1 = relay("relay_end")
    seconds = max(1, t1 - t0)
    address = {f"127.0.0.{21 + i}:4000": n for i, n in enumerate(names)}
    print(f"bytes per second on the wire over {seconds} s of four-player play (UDP payload with ENet headers):")
    rates = {}
    for (a, b), (datagrams, size, lost) in sorted(end.items()):
        d0, s0, l0 = start.get((a, b), (0, 0, 0))
        rates[(a, b)] = (size - s0) / seconds
        packets = (datagrams - d0) / seconds
        loss = (lost - l0) / max(1, datagrams - d0)
        print(f"  {address.get(a, a)} -> {address.get(b, b)}: {rates[(a, b)]:.0f} B/s in {packets:.1f} datagrams/s, "
              f"{100 * loss:.1f}% lost")
    for (a, b), rate in rates.items():
        if a < b:
            pair = rate + rates.get((b, a), 0.0)
            print(f"  {address.get(a, a)} and {address.get(b, b)} together: {pair:.0f} B/s")
            if pair > MAX_BYTES_PER_SECOND:
                failures.append(f"{address.get(a, a)} and {address.get(b, b)} exchange {pair:.0f} B/s")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
