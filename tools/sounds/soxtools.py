"""Thin wrappers around sox and oggenc.

Every sox call runs with -R (repeatable random numbers), so noise comes out
the same on every run; oggenc gets a serial number made from the file name,
so an unchanged clip encodes to the same bytes.
"""

import os
import re
import subprocess
import zlib

RATE = 44100


def run(args):
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError("command failed: %s\n%s" % (" ".join(args), result.stderr.strip()))
    return result


CLIPPED = []  # (samples, command) of sox steps that clipped, reported at the end of a run


def sox(*args):
    """sox with repeatable noise; clipping is noted in CLIPPED."""
    args = [str(a) for a in args]
    result = run(["sox", "-V2", "-R"] + args)
    for line in result.stderr.splitlines():
        found = re.search(r"clipped (\d+) samples", line)
        if found:
            CLIPPED.append((int(found.group(1)), "sox " + " ".join(args)[:200]))
    return result


def synth(out, seconds, voices, effects=(), rate=RATE, weights=None):
    """Synthesises `voices` (sox synth parts such as ["sine", 440]) for
    `seconds`, mixed to one channel (optionally weighted), then `effects`."""
    voices = [list(v) for v in voices]
    parts = [str(x) for v in voices for x in v]
    n = len(voices)
    if weights:
        remix = ["remix", ",".join("%dv%.4f" % (i + 1, w) for i, w in enumerate(weights))]
    else:
        remix = ["remix", "-"] if n > 1 else []
    sox("-r", rate, "-c", n, "-n", "-c", 1, out, "synth", "%.5f" % seconds, *parts, *remix, *effects)


def silence(out, seconds, rate=RATE, channels=1):
    sox("-r", rate, "-c", channels, "-n", out, "trim", 0, "%.5f" % seconds)


def mix(out, parts, effects=()):
    """Mixes (wav, volume, delay seconds) parts into one file; the result
    is as long as the longest delayed part."""
    tmp = []
    inputs = []
    for i, (wav, volume, delay) in enumerate(parts):
        src = wav
        if delay > 0:
            src = "%s.d%d.wav" % (out, i)
            sox(wav, src, "pad", "%.5f" % delay)
            tmp.append(src)
        inputs += ["-v", "%.4f" % volume, src]
    if len(parts) == 1:
        sox(*inputs, out, *effects)
    else:
        sox("-G", "-m", *inputs, out, *effects)
    for t in tmp:
        os.remove(t)


def concat(out, wavs, effects=()):
    sox(*wavs, out, *effects)


def process(src, out, *effects):
    sox(src, out, *effects)


def stats(wav):
    """Duration, peak and RMS amplitude (0..1) from `sox stat`."""
    text = run(["sox", wav, "-n", "stat"]).stderr
    values = {}
    for line in text.splitlines():
        if ":" in line:
            key, _, value = line.partition(":")
            try:
                values[key.strip()] = float(value.split()[0])
            except (ValueError, IndexError):
                pass
    peak = max(abs(values.get("Maximum amplitude", 0)), abs(values.get("Minimum amplitude", 0)))
    return values.get("Length (seconds)", 0.0), peak, values.get("RMS     amplitude", 0.0)


def encode(wav, ogg, quality, rate, channels=1, peak_db=-1.5):
    """Resamples, normalises the peak to `peak_db` and writes Ogg Vorbis at
    `quality` (oggenc's -1..10)."""
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    ready = wav + ".enc.wav"
    sox(wav, "-b", 16, "-e", "signed-integer", ready, "channels", channels, "rate", "-v", rate, "gain", "-n", peak_db,
        "dither", "-s")
    serial = zlib.crc32(os.path.relpath(ogg, os.path.dirname(os.path.dirname(ogg))).encode()) & 0x7FFFFFFF
    run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", ogg, ready])
    os.remove(ready)
