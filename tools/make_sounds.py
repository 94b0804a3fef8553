#!/usr/bin/env python3
"""Makes the game's sound library: every clip under assets/audio and the
definition file assets/audio/sounds.json that the audio manager reads.

Effects, ambience and music are synthesised with sox; Rod's voice lines are
spoken by espeak-ng in a deep voice in every language of the game; all of it
is encoded as small Ogg Vorbis files with oggenc (Debian: sox, espeak-ng,
vorbis-tools). Only Python's standard library is used.

The output is the same on every run (sox -R, seeded choices, fixed Ogg
serial numbers), so run it after changing it and commit what changed:

    tools/make_sounds.py              everything (stale clips are removed)
    tools/make_sounds.py --json-only  rewrite sounds.json only (volumes, distances)
    tools/make_sounds.py --only 'rod_*' --only Menu
    tools/make_sounds.py --check      report duration, loudness and pitch of every clip

The table below is the one place where a group is defined: its clips and
how each is made, its volume, pitch variation, 2D/3D, distances and bus.
"""

import argparse
import concurrent.futures
import fnmatch
import glob
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sounds import ambient, effects as fx, songs, soxtools as sx, voice  # noqa: E402
from sounds import music  # noqa: E402
from sounds.work import Work  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "audio")

# Encodings: (sample rate, channels, oggenc quality).
SFX = (32000, 1, 0)
VOICE = (16000, 1, -1)
AMBIENT = (22050, 1, 0)
MUSIC = (32000, 2, -1)
RADIO = (22050, 1, 0)

BUSES = [("ROD", 1.0), ("SFX", 1.0), ("UI", 1.0), ("AMBIENT", 1.0)]


class Clip:
    def __init__(self, path, make, encoding, how):
        self.path = path  # relative to assets/audio
        self.make = make  # (Work, random.Random) -> wav
        self.encoding = encoding
        self.how = how


class Group:
    def __init__(self, name, clips, how, volume=1.0, pitch=0.0, spatial=True, near=1.0, far=20.0, bus="SFX",
                 loop=False, languages=None):
        self.name, self.clips, self.how = name, clips, how
        self.volume, self.pitch, self.spatial, self.near, self.far = volume, pitch, spatial, near, far
        self.bus, self.loop = bus, loop
        self.languages = languages or {}  # language name -> clips

    def all_clips(self):
        return self.clips + [c for clips in self.languages.values() for c in clips]

    def record(self):
        r = {"name": self.name, "clips": [c.path for c in self.clips]}
        if self.languages:
            r["languages"] = {lang: [c.path for c in clips] for lang, clips in self.languages.items()}
        r["volume"] = self.volume
        if self.pitch:
            r["pitchVariation"] = self.pitch
        r["spatial"] = self.spatial
        if self.spatial:
            r["minDistance"], r["maxDistance"] = self.near, self.far
        if self.bus:
            r["bus"] = self.bus
        if self.loop:
            r["loop"] = True
        if self.name in CAPTIONS:
            r["caption"] = CAPTIONS[self.name]
        return r


def effect(name, recipe, count, how, encoding=SFX, **kw):
    clips = [Clip("sfx/%s_%d.ogg" % (name, i + 1), (lambda w, rng, i=i: recipe(w, rng, i)), encoding, how)
             for i in range(count)]
    return Group(name, clips, how, **kw)


def rod_voice(name, how, rude=False, **kw):
    per_language = {}
    for language, (code, _) in voice.LANGUAGES.items():
        if name == "rod_singing":
            makes = [(lambda w, rng, c=code, v=v: voice.rod_singing(w, c, v)) for v in range(len(voice.TUNES))]
        else:
            makes = [(lambda w, rng, c=code, t=t: voice.rod_line(w, c, t, rude)) for t in voice.LINES[name][code]]
        per_language[language] = [Clip(voice.voice_path(code, name, i + 1), mk, VOICE, how) for i, mk in enumerate(makes)]
    english = per_language.pop("English")
    return Group(name, english, how, bus="ROD", near=2.0, far=30.0, pitch=0.03, languages=per_language, **kw)


def ambience(name, recipe, how, **kw):
    clip = Clip("ambient/%s.ogg" % name, recipe, AMBIENT, how)
    return Group(name, [clip], how, volume=kw.pop("volume", 0.5), spatial=False, bus="AMBIENT", loop=True, **kw)


# The caption term of each sound that matters to play (shown when the
# captions setting is on). Every 3D group on the ROD and SFX buses needs one.
CAPTIONS = {
    "hardSurface_step": "caption_steps", "stones_step": "caption_steps", "grass_step": "caption_steps",
    "door_open": "caption_door_open", "door_close": "caption_door_close", "door_locked": "caption_door_locked",
    "drawer_open": "caption_drawer", "drawer_close": "caption_drawer",
    "garage_open": "caption_garage", "garage_close": "caption_garage",
    "impact_metal": "caption_impact", "impact_wood": "caption_impact", "impact_plastic": "caption_impact",
    "impact_soft": "caption_impact", "impact_ball": "caption_impact", "impact_stone": "caption_impact",
    "impact_glass": "caption_impact_glass", "open_window": "caption_window",
    "put_map": "caption_tinkering", "put_rope": "caption_tinkering", "use_oil": "caption_tinkering",
    "use_insulating_tape": "caption_tinkering", "cut_wire": "caption_tinkering", "remove_nail": "caption_tinkering",
    "torque_compuerta": "caption_tinkering", "fill_combustible": "caption_tinkering",
    "check_bin": "caption_tinkering",
    "machine_gun": "caption_machine", "machine_coin": "caption_machine", "machine_button": "caption_machine",
    "use_lever": "caption_lever", "break_cristal": "caption_glass_break", "break_floor": "caption_floor_break",
    "grant_access": "caption_access_granted", "deny_access": "caption_access_denied",
    "hit_compuerta": "caption_clang", "fall_wood": "caption_wood_fall", "drag_wood": "caption_wood_drag",
    "kart_engine": "caption_kart", "kart_break_wood": "caption_wood_break",
    "slingshot": "caption_shot", "paintshoot": "caption_shot", "painthit": "caption_paint_hit",
    "hit_strong": "caption_hit", "attack": "caption_attack",
    "rod_laugh": "caption_rod_laugh", "rod_rude_laugh": "caption_rod_laugh",
    "rod_talk": "caption_rod_talk", "rod_rude_talk": "caption_rod_talk", "rod_singing": "caption_rod_sing",
    "rod_talk_sleep": "caption_rod_sleeptalk", "rod_talk_awake": "caption_rod_wakes",
    "rod_look": "caption_rod_look", "rod_pain": "caption_rod_pain", "rod_snore": "caption_rod_snore",
}

STEP = dict(volume=0.6, pitch=0.08, near=1.0, far=15.0)
IMPACT = dict(volume=0.8, pitch=0.1, near=1.0, far=15.0)
DOOR = dict(volume=0.8, pitch=0.05, near=1.5, far=20.0)
LOUD = dict(volume=1.0, pitch=0.04, near=2.0, far=35.0)
UI = dict(volume=0.7, pitch=0.02, spatial=False, bus="UI")

GROUPS = [
    # Interface (2D).
    effect("click_button", fx.click_button, 1, "two sines (1750, 880 Hz), 45 ms, quick fade", **UI),
    effect("click_switch", fx.click_switch, 1, "two square+noise clicks (2300, 1500 Hz) 55 ms apart", **UI),
    effect("hints_notification", fx.hints_notification, 1, "C-E-G-C bell arpeggio (sine partials), reverb",
           volume=0.8, spatial=False, bus="UI"),
    # Footsteps of the player and of Rod, by surface.
    effect("hardSurface_step", fx.hard_step, 4, "heel thud (sine sweep + low noise), click, toe scuff", **STEP),
    effect("stones_step", fx.stones_step, 4, "gravel: 14 band-passed noise grains over a soft thud", **STEP),
    effect("grass_step", fx.grass_step, 4, "pink-noise swish with tremolo rustle, soft low thud", **STEP),
    # The player.
    effect("player_scream", lambda w, rng, v: voice.player_scream(w, v), 2,
           "espeak-ng high 'Aaaah!', pitched up, overdrive and tremolo, reverb", volume=1.0, spatial=False),
    effect("grab_item", fx.grab_item, 1, "pink-noise whoosh and a soft click", volume=0.6, spatial=False),
    # Doors, drawers and shutters (authored on containers).
    effect("door_open", fx.door_open, 2, "latch clicks, then a tremolo sawtooth creak through a band-pass", **DOOR),
    effect("door_close", fx.door_close, 2, "short creak, low thud (sine sweep + brown noise), latch", **DOOR),
    effect("door_locked", fx.door_locked, 2, "four quick handle rattles (square clicks + knocks)", **DOOR),
    effect("drawer_open", fx.drawer_open, 2, "wooden slide (band-passed brown noise, tremolo), end bump", **DOOR),
    effect("drawer_close", fx.drawer_close, 2, "short slide and a firmer bump", **DOOR),
    effect("garage_open", fx.garage_open, 1, "rolling shutter: noise + 52 Hz square, tremolo, rattles, stop thud",
           **LOUD),
    effect("garage_close", fx.garage_close, 1, "rolling shutter down and a heavy slam", **LOUD),
    # Impacts of carried items (authored on items).
    effect("impact_metal", fx.impact_metal, 3, "struck metal: four inharmonic partials dying away", **IMPACT),
    effect("impact_wood", fx.impact_wood, 3, "two resonances (~200, ~450 Hz) and a noise knock", **IMPACT),
    effect("impact_plastic", fx.impact_plastic, 3, "band-passed noise tap and a short ~600 Hz tone", **IMPACT),
    effect("impact_soft", fx.impact_soft, 3, "low muffled thump", **IMPACT),
    effect("impact_glass", fx.impact_glass, 3, "high inharmonic partials (2.2-9 kHz), a tick", **IMPACT),
    effect("impact_ball", fx.impact_ball, 3, "rubber slap and a falling 190-130 Hz boing", **IMPACT),
    effect("impact_stone", fx.impact_stone, 3, "hard clack with a small bounce", **IMPACT),
    # Puzzle objects and their reactions.
    effect("open_window", fx.open_window, 1, "latch, sliding frame, small squeak", **DOOR),
    effect("put_map", fx.put_map, 1, "six high-passed paper rustles", volume=0.8, near=1.0, far=12.0),
    effect("put_rope", fx.put_rope, 1, "swish and a soft thump", volume=0.8, near=1.0, far=12.0),
    effect("machine_gun", fx.machine_gun, 1, "vending motor whirr (sawtooth 58/117 Hz) then a dispensing clunk",
           **LOUD),
    effect("machine_coin", fx.machine_coin, 1, "coin: four metallic pings and a rattle down the slot", **DOOR),
    effect("machine_button", fx.machine_button, 1, "mechanical press and release", **DOOR),
    effect("use_lever", fx.use_lever, 1, "ratchet of seven clicks and a clunk", **DOOR),
    effect("use_oil", fx.use_oil, 1, "three oil-can squirts with a liquid plip", **DOOR),
    effect("use_insulating_tape", fx.use_insulating_tape, 1, "two tape pulls (tremolo band noise) and a tear",
           **DOOR),
    effect("break_cristal", fx.break_cristal, 1, "glass crash: high noise burst and 26 glass tinkles", **LOUD),
    effect("cut_wire", fx.cut_wire, 1, "snip, 100 Hz electric buzz and sparks", **DOOR),
    effect("break_floor", fx.break_floor, 1, "ceiling collapse: rumble, ten wood cracks, debris, big reverb",
           **LOUD),
    effect("grant_access", fx.grant_access, 1, "two rising beeps (A5, E6)", volume=0.8, near=1.0, far=15.0),
    effect("deny_access", fx.deny_access, 1, "two low buzzes (220/233 Hz squares)", volume=0.8, near=1.0, far=20.0),
    effect("torque_compuerta", fx.torque_compuerta, 1, "strained hatch: throbbing low sawtooth and a screech",
           **DOOR),
    effect("hit_compuerta", fx.hit_compuerta, 1, "heavy metal clang (five partials) on a thud", **LOUD),
    effect("remove_nail", fx.remove_nail, 1, "rising nail squeak and a pop", **DOOR),
    effect("fall_wood", fx.fall_wood, 2, "plank slap, knock and a smaller bounce", **IMPACT),
    effect("drag_wood", fx.drag_wood, 1, "3 s wooden scrape with judder", **DOOR),
    effect("fill_combustible", fx.fill_combustible, 1, "6 s pour (band pink noise) with glugs", volume=0.7,
           near=1.0, far=12.0),
    effect("check_bin", fx.check_bin, 1, "6 s rummaging: plastic rustles and can clinks", volume=0.7, near=1.0,
           far=12.0),
    # The kart.
    effect("kart_engine", fx.kart_engine, 1, "2 s loop: 48 Hz sawtooth, 96 Hz square, 24 Hz throb", volume=0.6,
           near=2.0, far=25.0, loop=True),
    effect("kart_break_wood", fx.kart_break_wood, 1, "wooden structure smashed: thud, eight cracks, splinters",
           **LOUD),
    # Weapons and hits.
    effect("slingshot", fx.slingshot, 2, "rubber twang (pluck 98 Hz + falling sine) and a whoosh", **IMPACT),
    effect("paintshoot", fx.paintshoot, 2, "pneumatic click and a band-passed pff", **IMPACT),
    effect("painthit", fx.painthit, 2, "wet splat: low noise, falling sine, drops", **IMPACT),
    effect("hit_strong", fx.hit_strong, 1, "heavy punch: deep sine sweep, noise, overdrive", **LOUD),
    effect("attack", fx.attack, 1, "freezing shimmer: three rising sines with tremolo, whoosh, ice cracks",
           **LOUD),
    # Rod.
    rod_voice("rod_laugh", "espeak-ng deep voice (m3, pitch 18), -350 cents, bass, small room"),
    rod_voice("rod_rude_laugh", "as rod_laugh, with overdrive", rude=True),
    rod_voice("rod_talk", "espeak-ng deep voice, muttering to himself"),
    rod_voice("rod_singing", "espeak-ng syllables of each language pitched to two little tunes, deep voice"),
    rod_voice("rod_rude_talk", "espeak-ng deep voice with overdrive", rude=True),
    rod_voice("rod_talk_sleep", "espeak-ng deep voice, yawning lines"),
    rod_voice("rod_talk_awake", "espeak-ng deep voice, startled lines"),
    rod_voice("rod_look", "espeak-ng deep voice, searching lines"),
    rod_voice("rod_pain", "espeak-ng deep voice, short cries", rude=True),
    effect("rod_snore", fx.rod_snore, 2, "fluttering low inhale (pink noise + 38 Hz, 31 Hz tremolo) and an exhale",
           bus="ROD", near=2.0, far=20.0, volume=0.8),
    # The van's radio (3D at the van).
    Group("van_music", [Clip("music/van_music.ogg", songs.render_radio, RADIO, "")],
          "major-key 12-bar loop (bass, organ skank, drums, bell tune) through a small-speaker filter", volume=0.6,
          near=2.0, far=18.0, bus="AMBIENT", loop=True),
    # Ambient areas (2D loops, faded by the areas).
    ambience("ambient_street", ambient.street, "traffic rumble, leaves, crickets, passing cars"),
    ambience("ambient_park", ambient.park, "wind in the trees and birdsong"),
    ambience("ambient_warehouse", ambient.warehouse, "50 Hz hum, drips and creaks in a large reverb"),
    ambience("ambient_cafeteria", ambient.cafeteria, "fridge hum and fluorescent tubes"),
    ambience("ambient_shed", ambient.shed, "wind gusts and wooden creaks"),
    ambience("ambient_room", ambient.room, "clock ticking in a quiet room"),
]

def song_clip(style, v):
    compose = getattr(songs, style.lower())

    def make(w, rng):
        song, master = compose(rng, v)
        return music.render(w, song, master)

    return Clip("music/%s_%d.ogg" % (style.lower(), v + 1), make, MUSIC, songs.__doc__)


PLAYLISTS = {name: [song_clip(name, v) for v in range(3)] for name in ("Menu", "Game", "Chase")}


def write_json():
    doc = {
        "buses": [{"name": n, "volume": v} for n, v in BUSES],
        "groups": [g.record() for g in GROUPS],
        "playlists": [{"name": n, "songs": [c.path for c in clips], "loop": True} for n, clips in PLAYLISTS.items()],
    }
    with open(os.path.join(OUT, "sounds.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def make_clip(clip):
    tmp = tempfile.mkdtemp(prefix="velorin_sounds_")
    try:
        w = Work(tmp, "c", rate=sx.RATE)
        wav = clip.make(w, random.Random(clip.path))
        rate, channels, quality = clip.encoding
        sx.encode(wav, os.path.join(OUT, clip.path), quality, rate, channels)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return clip.path


def rough_frequency(path):
    text = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True).stderr
    for line in text.splitlines():
        if line.startswith("Rough"):
            return float(line.split(":")[1])
    return 0.0


def db(x):
    return 20 * math.log10(x) if x > 0 else -120.0


def check(names):
    """Duration, peak, RMS and rough frequency of every clip, by group; fails on silent or empty clips."""
    bad = []
    rows = [(g.name, g.all_clips()) for g in GROUPS] + list(PLAYLISTS.items())
    for name, clips in rows:
        if names and not any(fnmatch.fnmatch(name, n) for n in names):
            continue
        stats = []
        for c in clips:
            path = os.path.join(OUT, c.path)
            if not os.path.exists(path):
                bad.append(c.path + ": missing")
                continue
            length, peak, rms = sx.stats(path)
            stats.append((length, peak, rms, rough_frequency(path)))
            if length <= 0.01 or peak < 0.1:
                bad.append("%s: silent or empty (%.2f s, peak %.3f)" % (c.path, length, peak))
        if stats:
            lengths = [s[0] for s in stats]
            print("%-22s %3d clips  %5.2f-%5.2f s  peak %6.1f dB  rms %6.1f dB  ~%5.0f Hz" % (
                name, len(stats), min(lengths), max(lengths), db(max(s[1] for s in stats)),
                db(sum(s[2] for s in stats) / len(stats)), sum(s[3] for s in stats) / len(stats)))
    size = sum(os.path.getsize(p) for p in glob.glob(os.path.join(OUT, "**", "*.ogg"), recursive=True))
    print("total %.2f MB in %s" % (size / 1e6, os.path.relpath(OUT, ROOT)))
    for b in bad:
        print("PROBLEM " + b, file=sys.stderr)
    return not bad


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--only", action="append", default=[], help="group or playlist names (shell patterns)")
    parser.add_argument("--json-only", action="store_true", help="only rewrite sounds.json")
    parser.add_argument("--check", action="store_true", help="only report on the existing clips")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    for tool in ("sox", "espeak-ng", "oggenc"):
        if not shutil.which(tool):
            sys.exit("make_sounds: %s is missing (scripts/setup installs sox, espeak-ng and vorbis-tools)" % tool)
    os.makedirs(OUT, exist_ok=True)
    if args.check:
        sys.exit(0 if check(args.only) else 1)
    write_json()
    if args.json_only:
        return

    wanted = [c for g in GROUPS if not args.only or any(fnmatch.fnmatch(g.name, n) for n in args.only)
              for c in g.all_clips()]
    wanted += [c for n, clips in PLAYLISTS.items() if not args.only or any(fnmatch.fnmatch(n, p) for p in args.only)
               for c in clips]
    # Long songs first, so that they do not finish last on one worker.
    wanted.sort(key=lambda c: not c.path.startswith("music/"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for i, path in enumerate(pool.map(make_clip, wanted)):
            print("[%d/%d] %s" % (i + 1, len(wanted), path), flush=True)

    if not args.only:
        keep = {os.path.normpath(os.path.join(OUT, c.path)) for c in wanted}
        for stale in glob.glob(os.path.join(OUT, "**", "*.ogg"), recursive=True):
            if os.path.normpath(stale) not in keep:
                os.remove(stale)
                print("removed stale " + os.path.relpath(stale, ROOT))
    if sx.CLIPPED:
        worst = max(sx.CLIPPED)
        print("%d sox steps clipped, at most %d samples (%s)" % (len(sx.CLIPPED), worst[0], worst[1]))
    sys.exit(0 if check(args.only) else 1)


if __name__ == "__main__":
    main()
