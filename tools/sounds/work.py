"""A scratch area for one clip: each step writes a new numbered WAV file in a
temporary folder and returns its path, so recipes read as a chain of steps."""

import os

from . import soxtools as sx


class Work:
    def __init__(self, tmp, name, rate=sx.RATE):
        self.tmp = tmp
        self.name = name
        self.rate = rate
        self.count = 0

    def path(self):
        self.count += 1
        return os.path.join(self.tmp, "%s_%03d.wav" % (self.name, self.count))

    def synth(self, seconds, voices, *effects, weights=None):
        out = self.path()
        sx.synth(out, seconds, voices, effects, rate=self.rate, weights=weights)
        return out

    def silence(self, seconds):
        out = self.path()
        sx.silence(out, seconds, rate=self.rate)
        return out

    def mix(self, parts, *effects):
        """parts: (wav, volume, delay seconds)."""
        out = self.path()
        sx.mix(out, parts, effects)
        return out

    def concat(self, wavs, *effects):
        out = self.path()
        sx.concat(out, wavs, effects)
        return out

    def fx(self, src, *effects):
        out = self.path()
        sx.process(src, out, *effects)
        return out

    def loop(self, src, length, crossfade):
        """A seamless loop of `length` seconds from a source at least
        length + crossfade long: its end is faded over its start."""
        head = self.fx(src, "trim", 0, crossfade, "fade", "q", crossfade)
        tail = self.fx(src, "trim", length, crossfade, "fade", "q", 0, crossfade, crossfade)
        joint = self.mix([(head, 1, 0), (tail, 1, 0)])
        body = self.fx(src, "trim", crossfade, length - crossfade)
        return self.concat([body, joint])
