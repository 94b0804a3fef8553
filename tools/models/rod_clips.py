"""Rod's clips, keyed procedurally.

A pose is written in the armature's own axes (Z up, -Y forward, +X Rod's
left): the hips' offset and turn, a turn per upper-body bone relative to
its parent, and targets for the feet (and, where the hands must reach a
point, for the hands) that a two-bone solver turns into leg and arm
rotations. Locomotion is planned as footsteps on the ground while the body
moves at the clip's speed, so a planted foot does not slide at that speed.
"""

import math

import bpy
from mathutils import Matrix, Quaternion, Vector

SIDES = ("L", "R")
SIGN = {"L": 1.0, "R": -1.0}


def R(x=0.0, y=0.0, z=0.0):
    """Turn in degrees about the armature's X, then Y, then Z axes."""
    return (Quaternion((0, 0, 1), math.radians(z)) @ Quaternion((0, 1, 0), math.radians(y))
            @ Quaternion((1, 0, 0), math.radians(x)))


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3.0 - 2.0 * t)


def lerp(a, b, t):
    return a + (b - a) * t


class Pose:
    def __init__(self):
        self.loc = Vector((0, 0, 0))
        self.rot = {}
        self.feet = {}   # side: dict(pos, rot, pole, toe)
        self.hands = {}  # side: dict(pos, pole, w)

    def copy(self):
        p = Pose()
        p.loc = self.loc.copy()
        p.rot = {k: q.copy() for k, q in self.rot.items()}
        p.feet = {k: {kk: (vv.copy() if hasattr(vv, "copy") else vv) for kk, vv in f.items()}
                  for k, f in self.feet.items()}
        p.hands = {k: {kk: (vv.copy() if hasattr(vv, "copy") else vv) for kk, vv in h.items()}
                   for k, h in self.hands.items()}
        return p

    def turn(self, bone, q):
        """Adds a turn on top of what the bone has."""
        self.rot[bone] = q @ self.rot.get(bone, Quaternion())
        return self


def blend(a, b, t):
    p = Pose()
    p.loc = a.loc.lerp(b.loc, t)
    for k in set(a.rot) | set(b.rot):
        p.rot[k] = a.rot.get(k, Quaternion()).slerp(b.rot.get(k, Quaternion()), t)
    for s in SIDES:
        fa, fb = a.feet[s], b.feet[s]
        p.feet[s] = dict(pos=fa["pos"].lerp(fb["pos"], t), rot=fa["rot"].slerp(fb["rot"], t),
                         pole=fa["pole"].lerp(fb["pole"], t).normalized(),
                         toe=lerp(fa.get("toe", 0.0), fb.get("toe", 0.0), t))
        ha, hb = a.hands.get(s), b.hands.get(s)
        if ha or hb:
            ha = ha or dict(hb, w=0.0)
            hb = hb or dict(ha, w=0.0)
            p.hands[s] = dict(pos=ha["pos"].lerp(hb["pos"], t), pole=ha["pole"].lerp(hb["pole"], t).normalized(),
                              w=lerp(ha["w"], hb["w"], t))
    return p


class Rig:
    def __init__(self, arm):
        self.arm = arm
        self.names = [b.name for b in arm.data.bones]
        self.bones = {b.name: b for b in arm.data.bones}
        self.rest = {b.name: b.matrix_local.copy() for b in arm.data.bones}
        self.parent = {b.name: (b.parent.name if b.parent else None) for b in arm.data.bones}
        self.rel = {}
        for n in self.names:
            p = self.parent[n]
            self.rel[n] = self.rest[p].inverted() @ self.rest[n] if p else self.rest[n].copy()
        self.rest_rot = {n: self.rest[n].to_3x3() for n in self.names}
        self.head = {n: Vector(self.bones[n].head_local) for n in self.names}
        self.tail = {n: Vector(self.bones[n].tail_local) for n in self.names}
        self.length = {n: (self.tail[n] - self.head[n]).length for n in self.names}
        self.warnings = 0
        self.short = set()

    def rest_foot(self, side):
        return self.head["Foot." + side].copy()

    def fk_basis(self, name, q):
        rr = self.rest_rot[name]
        return (rr.inverted() @ q.to_matrix() @ rr).to_4x4()

    def solve(self, pose):
        """Bone name -> basis matrix (Hips with translation, others rotation only)."""
        M, basis = {}, {}
        legs = {("Thigh." + s): s for s in SIDES}
        arms = {("UpperArm." + s): s for s in SIDES if pose.hands.get(s, {}).get("w", 0.0) > 1e-4}
        done = set()
        for n in self.names:
            if n in done:
                continue
            p = self.parent[n]
            if p is None:
                q = pose.rot.get(n, Quaternion())
                m = Matrix.Translation(self.head[n] + pose.loc) @ (q.to_matrix() @ self.rest_rot[n]).to_4x4()
                basis[n] = self.rest[n].inverted() @ m
                M[n] = m
                continue
            if n in legs:
                s = legs[n]
                f = pose.feet[s]
                self._chain(M, basis, n, "Shin." + s, f["pos"], f["pole"], Vector((0, -1, 0)))
                foot = "Foot." + s
                m = Matrix.Translation(M["Shin." + s] @ Vector((0, self.length["Shin." + s], 0))) @ \
                    (f["rot"].to_matrix() @ self.rest_rot[foot]).to_4x4()
                self._set(M, basis, foot, m)
                toe = "Toe." + s
                base = M[foot] @ self.rel[toe]
                M[toe] = base @ self.fk_basis(toe, R(x=f.get("toe", 0.0)))
                basis[toe] = self.fk_basis(toe, R(x=f.get("toe", 0.0)))
                done |= {n, "Shin." + s, foot, toe}
                continue
            if n in arms:
                s = arms[n]
                h = pose.hands[s]
                fore = "Forearm." + s
                # FK first, then the reach blended over it by weight.
                fk_u = self.fk_basis(n, pose.rot.get(n, Quaternion()))
                fk_f = self.fk_basis(fore, pose.rot.get(fore, Quaternion()))
                self._chain(M, basis, n, fore, h["pos"], h["pole"], Vector((0, 1, 0)))
                for b, fk in ((n, fk_u), (fore, fk_f)):
                    qi = basis[b].to_quaternion()
                    qf = fk.to_quaternion()
                    if qi.dot(qf) < 0:
                        qi.negate()
                    basis[b] = qf.slerp(qi, h["w"]).to_matrix().to_4x4()
                M[n] = M[self.parent[n]] @ self.rel[n] @ basis[n]
                M[fore] = M[n] @ self.rel[fore] @ basis[fore]
                done |= {n, fore}
                continue
            b = self.fk_basis(n, pose.rot.get(n, Quaternion()))
            basis[n] = b
            M[n] = M[p] @ self.rel[n] @ b
        return basis, M

    def _set(self, M, basis, name, m):
        base = M[self.parent[name]] @ self.rel[name]
        b = (base.inverted() @ m).to_3x3().normalized().to_4x4()
        basis[name] = b
        M[name] = base @ b

    def _chain(self, M, basis, upper, lower, target, pole, rest_pole):
        base = M[self.parent[upper]] @ self.rel[upper]
        hip = base.translation.copy()
        a, b = self.length[upper], self.length[lower]
        d_vec = target - hip
        d = d_vec.length
        reach = (a + b) * 0.9995
        if d > reach:
            if d > reach + 0.03:
                self.warnings += 1
                self.short.add(upper)
            d = reach
        d = max(d, abs(a - b) + 1e-3)
        u = d_vec.normalized()
        w = (pole - u * pole.dot(u))
        if w.length < 1e-6:
            # Pole along the limb: bend towards the front instead.
            w = Vector((0, -1, 0)) - u * -u.y
        w.normalize()
        cos_a = (a * a + d * d - b * b) / (2 * a * d)
        sin_a = math.sqrt(max(0.0, 1 - cos_a * cos_a))
        joint = hip + (u * cos_a + w * sin_a) * a
        end = hip + u * d
        hinge = w.cross(u).normalized()
        for name, start, stop in ((upper, hip, joint), (lower, joint, end)):
            r_dir = (self.tail[name] - self.head[name]).normalized()
            r_u = (self._rest_end(upper, lower) - self.head[upper]).normalized()
            r_w = rest_pole - r_u * rest_pole.dot(r_u)
            r_h = r_w.normalized().cross(r_u)
            r_h = (r_h - r_dir * r_h.dot(r_dir)).normalized()
            n_dir = (stop - start).normalized()
            n_h = (hinge - n_dir * hinge.dot(n_dir)).normalized()
            f_rest = Matrix((r_dir, r_h, r_dir.cross(r_h))).transposed()
            f_new = Matrix((n_dir, n_h, n_dir.cross(n_h))).transposed()
            rot = f_new @ f_rest.transposed()
            m = Matrix.Translation(start) @ (rot @ self.rest_rot[name]).to_4x4()
            self._set(M, basis, name, m)

    def _rest_end(self, upper, lower):
        return self.tail[lower]


# --- poses -----------------------------------------------------------------

def foot(rig, side, pos=None, pitch=0.0, yaw=None, pole=None, toe=0.0, roll=0.0):
    s = SIGN[side]
    if pos is None:
        pos = rig.rest_foot(side)
    if yaw is None:
        yaw = 6.0 * s
    if pole is None:
        pole = Vector((0.18 * s, -1.0, 0.0))
    return dict(pos=Vector(pos), rot=R(x=pitch, y=roll * s, z=yaw), pole=Vector(pole).normalized(), toe=toe)


def planted(rig, side, flat_ankle, pitch, yaw=None, pole=None):
    """A foot whose flat ankle point is flat_ankle, pitched about the ball
    (heel up, pitch > 0) or about the heel (toes up, pitch < 0)."""
    s = SIGN[side]
    ankle_rest = rig.rest_foot(side)
    ball = rig.head["Toe." + side]
    heel = ankle_rest + Vector((0, 0.07, -0.1))
    pivot = ball if pitch > 0 else heel
    off = ankle_rest - pivot
    q = R(x=pitch)
    pos = Vector(flat_ankle) + (q @ off - off)
    f = foot(rig, side, pos, pitch, yaw, pole)
    # Toes stay flat on the ground while the heel lifts.
    f["toe"] = -pitch if pitch > 0 else 0.0
    return f


def stand(rig, drop=0.03, width=0.02):
    p = Pose()
    p.loc = Vector((0, 0.01, -drop))
    for s in SIDES:
        k = SIGN[s]
        pos = rig.rest_foot(s) + Vector((width * k, 0.0, 0.0))
        p.feet[s] = foot(rig, s, pos)
        p.rot["Shoulder." + s] = R(z=-8 * k)
        p.rot["UpperArm." + s] = R(x=-6, y=33 * k, z=-6 * k)
        p.rot["Forearm." + s] = R(x=-18)
        p.rot["Hand." + s] = R(x=-10, y=8 * k)
    p.rot["Hips"] = R(x=3)
    p.rot["Spine"] = R(x=2)
    p.rot["Chest"] = R(x=5)
    p.rot["Neck"] = R(x=8)
    p.rot["Head"] = R(x=-12)
    return p


def crouch(rig):
    # Low enough to pass under a table: the head near 1 m, the back hunched.
    p = stand(rig, drop=0.52, width=0.07)
    p.loc += Vector((0, 0.12, 0))
    p.rot["Hips"] = R(x=42)
    p.rot["Spine"] = R(x=16)
    p.rot["Chest"] = R(x=14)
    p.rot["Neck"] = R(x=-16)
    p.rot["Head"] = R(x=-44)
    for s in SIDES:
        k = SIGN[s]
        p.feet[s]["pole"] = Vector((0.45 * k, -1.0, 0.1)).normalized()
        # Big hands hang in front of the knees, clear of the floor.
        p.hands[s] = dict(pos=Vector((0.21 * k, -0.46, 0.27)), pole=Vector((0.8 * k, 0.6, 0.2)).normalized(), w=1.0)
    return p


# --- locomotion ------------------------------------------------------------

def gait(rig, u, T, v, duty, lift, base, bob, run=False, climb=0.0, hs_pitch=12.0, to_pitch=30.0,
         arm_swing=18.0, elbow=18.0, elbow_swing=8.0, yaw=6.0, roll=4.0, sway=0.025, centre=0.02,
         width=0.0, hand_swing=0.08):
    """Pose at cycle phase u (0..1, left heel strike at 0) of a gait moving at
    v m/s over ground rising climb metres per metre."""
    p = base.copy()
    s_len = v * duty * T
    rise = climb * s_len
    for side, phase in (("L", 0.0), ("R", 0.5)):
        k = SIGN[side]
        uf = (u - phase) % 1.0
        rest = base.feet[side]["pos"]
        if uf < duty:
            w = uf / duty
            y = -s_len / 2 + s_len * w
            z = rise / 2 - rise * w
            if w < 0.15:
                pitch = -hs_pitch * (1 - smooth(w / 0.15))
            elif w > 0.6:
                pitch = to_pitch * smooth((w - 0.6) / 0.4) ** 1.5
            else:
                pitch = 0.0
        else:
            w = (uf - duty) / (1 - duty)
            wy = smooth((w - 0.12 * (1 if climb > 0 else 0)) / (1 - 0.12 * (1 if climb > 0 else 0)))
            y = s_len / 2 - s_len * wy
            wz = smooth(w / 0.7) if climb > 0 else smooth(w)
            z = -rise / 2 + rise * wz + lift * math.sin(math.pi * min(1.0, w ** 0.85))
            if climb < 0:
                z = -rise / 2 + rise * smooth(w) + lift * math.sin(math.pi * w)
            pitch = to_pitch * (1 - smooth(w / 0.45)) - hs_pitch * smooth((w - 0.55) / 0.45)
        flat = Vector((rest.x + width * k, rest.y + y + centre, rest.z + z))
        p.feet[side] = planted(rig, side, flat, pitch, pole=base.feet[side]["pole"])
    c = math.cos(2 * math.pi * u)
    if run:
        bz = -bob * math.cos(4 * math.pi * (u - duty / 2))
    else:
        bz = -bob * math.cos(4 * math.pi * u)
    p.loc += Vector((sway * math.cos(2 * math.pi * (u - 0.25)), 0, bz))
    p.turn("Hips", R(y=-roll * math.cos(2 * math.pi * (u - 0.5 * duty)), z=-yaw * c))
    p.turn("Chest", R(z=yaw * 1.6 * c))
    p.turn("Head", R(z=-yaw * 0.5 * c, x=-bz * 40))
    for side in SIDES:
        k = SIGN[side]
        if side in p.hands:
            p.hands[side]["pos"] += Vector((0, hand_swing * c * k, 0.4 * hand_swing * abs(c)))
        sw = arm_swing * c * k
        p.turn("UpperArm." + side, R(x=sw))
        p.turn("Forearm." + side, R(x=-(elbow + elbow_swing * max(0.0, -c * k)) + 18))
    return p


def keyed(keys, frames, fps, extra=None):
    """Poses at every frame through (time s, pose) keys, eased between keys."""
    out = []
    for i in range(frames + 1):
        t = i / fps
        for j in range(len(keys) - 1):
            if keys[j][0] <= t <= keys[j + 1][0] or j == len(keys) - 2:
                t0, a = keys[j][0], keys[j][1]
                t1, b = keys[j + 1][0], keys[j + 1][1]
                w = smooth((t - t0) / max(t1 - t0, 1e-6))
                pose = blend(a, b, w)
                break
        if extra:
            pose = extra(pose, t) or pose
        out.append(pose)
    return out


# --- the clips ------------------------------------------------------------

def breathe(amount, period, sway=0.0):
    def f(pose, t):
        b = math.sin(2 * math.pi * t / period)
        pose.turn("Chest", R(x=-amount * b))
        pose.turn("Neck", R(x=amount * 0.6 * b))
        for s in SIDES:
            pose.turn("Shoulder." + s, R(y=amount * 0.5 * b * SIGN[s]))
        if sway:
            pose.loc += Vector((sway * math.sin(2 * math.pi * t / period), 0, 0))
        return pose
    return f


def clip_table(rig, fps):
    table = {}
    idle = stand(rig)
    low = crouch(rig)

    n = int(3.0 * fps)
    table["idle_normal"] = (True, keyed([(0, idle), (3.0, idle)], n, fps, breathe(2.5, 3.0, 0.012)), {})
    n = int(2.4 * fps)
    table["idle_crouch"] = (True, keyed([(0, low), (2.4, low)], n, fps, breathe(3.0, 1.2)), {})

    def walk_clip(T, v, base, **kw):
        frames = int(round(T * fps))
        T = frames / fps
        return frames, T, [gait(rig, i / frames, T, v, base=base, **kw) for i in range(frames + 1)]

    heavy = stand(rig, drop=0.055)
    heavy.turn("Chest", R(x=4)).turn("Head", R(x=-4))
    f, T, poses = walk_clip(1.3, 0.7, heavy, duty=0.63, lift=0.07, bob=0.018, arm_swing=14, yaw=5, roll=4,
                            sway=0.03)
    table["walk_slow"] = (True, poses, dict(speed=0.7, contacts=(0.0, T / 2)))

    brisk = stand(rig, drop=0.10)
    brisk.turn("Hips", R(x=4)).turn("Chest", R(x=6)).turn("Head", R(x=-8))
    f, T, poses = walk_clip(0.85, 1.5, brisk, duty=0.58, lift=0.09, bob=0.025, arm_swing=24, elbow=30,
                            yaw=8, roll=4, sway=0.03, centre=0.04, to_pitch=35)
    table["walk_fast"] = (True, poses, dict(speed=1.5, contacts=(0.0, T / 2)))

    sprint = stand(rig, drop=0.11)
    sprint.turn("Hips", R(x=16)).turn("Spine", R(x=8)).turn("Chest", R(x=8)).turn("Neck", R(x=-8)).turn("Head", R(x=-20))
    for s in SIDES:
        sprint.rot["UpperArm." + s] = R(x=-8, y=26 * SIGN[s], z=-4 * SIGN[s])
        sprint.rot["Hand." + s] = R(x=-30, y=8 * SIGN[s])
    f, T, poses = walk_clip(0.70, 2.8, sprint, duty=0.38, lift=0.22, bob=0.04, run=True, arm_swing=44,
                            elbow=85, elbow_swing=15, yaw=10, roll=5, sway=0.02, centre=0.06, to_pitch=45,
                            hs_pitch=6)
    table["run"] = (True, poses, dict(speed=2.8, contacts=(0.0, T / 2)))

    f, T, poses = walk_clip(1.3, 0.8, low, duty=0.65, lift=0.08, bob=0.02, arm_swing=16, elbow=30, yaw=6,
                            roll=5, sway=0.04, centre=0.0, to_pitch=25)
    table["walk_crouch"] = (True, poses, dict(speed=0.8, contacts=(0.0, T / 2)))

    # Stairs: steep treads (0.25 m rise, 0.28 m going), two per cycle.
    climb_base = stand(rig, drop=0.12)
    climb_base.turn("Hips", R(x=10)).turn("Chest", R(x=6)).turn("Head", R(x=-10))
    T = 0.8
    frames = int(T * fps)
    v = 2 * 0.28 / T
    poses = [gait(rig, i / frames, T, v, 0.55, 0.16, climb_base, 0.02, climb=0.25 / 0.28, to_pitch=25,
                  hs_pitch=0, arm_swing=20, elbow=35, centre=0.0) for i in range(frames + 1)]
    table["stairs_up"] = (True, poses, dict(speed=v, contacts=(0.0, T / 2), flight=(0.28, 0.25, 0.55)))
    down_base = stand(rig, drop=0.1)
    down_base.turn("Hips", R(x=-2)).turn("Head", R(x=4))
    poses = [gait(rig, i / frames, T, v, 0.55, 0.05, down_base, 0.02, climb=-0.25 / 0.28, to_pitch=10,
                  hs_pitch=-25, arm_swing=12, elbow=25, centre=0.02) for i in range(frames + 1)]
    table["stairs_down"] = (True, poses, dict(speed=v, contacts=(0.0, T / 2), flight=(0.28, -0.25, 0.55)))

    table.update(action_clips(rig, fps, idle, low))
    return table


def hand(pos, pole, w=1.0):
    return dict(pos=Vector(pos), pole=Vector(pole).normalized(), w=w)


def action_clips(rig, fps, idle, low):
    table = {}

    def with_hands(pose, l=None, r=None):
        pose.hands = {}
        if l:
            pose.hands["L"] = l
        if r:
            pose.hands["R"] = r
        return pose

    def frames(sec):
        return int(round(sec * fps))

    def shake(amount, f0, f1, hz=9.0):
        def f(pose, t):
            if f0 < t < f1:
                e = math.sin(math.pi * (t - f0) / (f1 - f0))
                a = amount * e * math.sin(2 * math.pi * hz * t)
                pose.turn("Chest", R(z=a, x=a * 0.5))
                pose.turn("Head", R(z=-a * 1.5, x=a))
            return pose
        return f

    # --- attack: a wide wind-up, a lunging step and a two-handed grab at the
    # player's head, held while the freeze takes hold.
    wind = idle.copy()
    wind.loc += Vector((0, 0.05, -0.04))
    wind.turn("Hips", R(x=-4)).turn("Chest", R(x=-12)).turn("Neck", R(x=10)).turn("Head", R(x=-8))
    with_hands(wind, hand((0.62, 0.02, 1.62), (1, 0.6, -1)), hand((-0.62, 0.02, 1.62), (-1, 0.6, -1)))
    for s in SIDES:
        k = SIGN[s]
        wind.rot["Shoulder." + s] = R(y=-12 * k)
        wind.rot["Hand." + s] = R(x=-40)
    lunge = idle.copy()
    lunge.loc += Vector((0, -0.26, -0.12))
    lunge.turn("Hips", R(x=10, z=-6)).turn("Chest", R(x=14)).turn("Neck", R(x=-4)).turn("Head", R(x=-12))
    lunge.feet["R"] = foot(rig, "R", rig.rest_foot("R") + Vector((-0.02, -0.45, 0.0)), yaw=-12)
    lunge.feet["L"] = planted(rig, "L", rig.rest_foot("L") + Vector((0.02, 0.05, 0.0)), 18)
    grab = lunge.copy()
    with_hands(lunge, hand((0.34, -1.0, 1.55), (1, 0.3, -0.8)), hand((-0.34, -1.0, 1.55), (-1, 0.3, -0.8)))
    for s in SIDES:
        k = SIGN[s]
        lunge.rot["Hand." + s] = R(x=20, y=-30 * k)
        lunge.rot["Shoulder." + s] = R(x=-10, y=-8 * k)
    with_hands(grab, hand((0.15, -0.98, 1.44), (1, 0.4, -0.7)), hand((-0.15, -0.98, 1.44), (-1, 0.4, -0.7)))
    for s in SIDES:
        k = SIGN[s]
        grab.rot["Hand." + s] = R(x=10, y=-55 * k, z=20 * k)
        grab.rot["Shoulder." + s] = R(x=-12, y=-6 * k)
    hold = grab.copy()
    hold.loc += Vector((0, 0.06, 0.02))
    hold.turn("Chest", R(x=-4)).turn("Head", R(x=6))
    for s in SIDES:
        hold.hands[s]["pos"] += Vector((0, 0.08, 0.02))
    keys = [(0, idle), (0.35, wind), (0.7, lunge), (0.9, grab), (1.4, hold), (2.4, hold)]
    table["attack"] = (False, keyed(keys, frames(2.4), fps, shake(2.0, 0.9, 2.1)),
                       dict(events=(("StartFreezeParticles", 0.9), ("FinishedFreezingPlayer", 2.0))))

    cwind = low.copy()
    cwind.loc += Vector((0, 0.06, -0.03))
    cwind.turn("Chest", R(x=-10)).turn("Head", R(x=4))
    with_hands(cwind, hand((0.6, -0.2, 1.1), (1, 0.6, -1)), hand((-0.6, -0.2, 1.1), (-1, 0.6, -1)))
    clunge = low.copy()
    clunge.loc += Vector((0, -0.25, 0.02))
    clunge.turn("Hips", R(x=-6)).turn("Chest", R(x=4)).turn("Head", R(x=6))
    clunge.feet["R"] = foot(rig, "R", rig.rest_foot("R") + Vector((-0.06, -0.42, 0.0)), yaw=-12,
                            pole=(-0.4, -1, 0.1))
    clunge.feet["L"] = planted(rig, "L", rig.rest_foot("L") + Vector((0.05, 0.05, 0.0)), 35,
                               pole=(0.45, -1, 0.1))
    cgrab = clunge.copy()
    with_hands(clunge, hand((0.30, -1.05, 0.95), (1, 0.3, -0.6)), hand((-0.30, -1.05, 0.95), (-1, 0.3, -0.6)))
    with_hands(cgrab, hand((0.14, -1.0, 0.9), (1, 0.4, -0.6)), hand((-0.14, -1.0, 0.9), (-1, 0.4, -0.6)))
    for s in SIDES:
        k = SIGN[s]
        cgrab.rot["Hand." + s] = R(x=10, y=-55 * k, z=20 * k)
    chold = cgrab.copy()
    chold.loc += Vector((0, 0.06, 0.03))
    for s in SIDES:
        chold.hands[s]["pos"] += Vector((0, 0.08, 0.04))
    keys = [(0, low), (0.35, cwind), (0.7, clunge), (0.9, cgrab), (1.4, chold), (2.4, chold)]
    table["attack_crouch"] = (False, keyed(keys, frames(2.4), fps, shake(2.0, 0.9, 2.1)),
                              dict(events=(("StartFreezeParticles", 0.9), ("FinishedFreezingPlayer", 2.0))))

    # --- doors: the right hand takes the handle and pushes; double doors get
    # both palms and a shove of the shoulders.
    reach = idle.copy()
    reach.loc += Vector((0, -0.04, -0.02))
    reach.turn("Hips", R(z=8)).turn("Chest", R(x=8, z=6)).turn("Head", R(x=4))
    with_hands(reach, None, hand((-0.10, -0.52, 1.0), (-1, 0.5, -0.3)))
    reach.rot["Hand.R"] = R(x=0, y=20, z=-10)
    turn_ = reach.copy()
    turn_.rot["Hand.R"] = R(x=0, y=60, z=-10)
    push = turn_.copy()
    push.loc += Vector((0, -0.1, -0.02))
    push.hands["R"]["pos"] += Vector((0.02, -0.2, 0.0))
    push.feet["R"] = foot(rig, "R", rig.rest_foot("R") + Vector((-0.02, -0.18, 0)), yaw=-8)
    keys = [(0, idle), (0.4, reach), (0.6, turn_), (0.95, push), (1.2, push)]
    table["open_single_door"] = (False, keyed(keys, frames(1.2), fps), {})

    palms = idle.copy()
    palms.loc += Vector((0, -0.02, -0.03))
    palms.turn("Chest", R(x=6))
    with_hands(palms, hand((0.24, -0.42, 1.32), (1, 0.4, -0.6)), hand((-0.24, -0.42, 1.32), (-1, 0.4, -0.6)))
    for s in SIDES:
        palms.rot["Hand." + s] = R(x=-70, y=0)
    shove = palms.copy()
    shove.loc += Vector((0, -0.16, -0.05))
    shove.turn("Hips", R(x=6)).turn("Chest", R(x=8))
    for s in SIDES:
        shove.hands[s]["pos"] += Vector((0, -0.26, -0.02))
    shove.feet["L"] = foot(rig, "L", rig.rest_foot("L") + Vector((0.0, -0.22, 0)))
    keys = [(0, idle), (0.45, palms), (0.8, shove), (1.2, shove)]
    table["open_doubledoor"] = (False, keyed(keys, frames(1.2), fps), {})

    # --- looking around: a slow scan left and right, leaning to peer.
    left = idle.copy()
    left.turn("Hips", R(z=10)).turn("Spine", R(z=8)).turn("Chest", R(z=14, x=6)).turn("Neck", R(z=16)).turn("Head", R(z=22, x=-4))
    left.loc += Vector((0.03, 0, 0))
    right = idle.copy()
    right.turn("Hips", R(z=-10)).turn("Spine", R(z=-8)).turn("Chest", R(z=-14, x=6)).turn("Neck", R(z=-16)).turn("Head", R(z=-24, x=2))
    right.loc += Vector((-0.03, 0, 0))
    for p in (left, right):
        for s in SIDES:
            p.feet[s]["pos"] = idle.feet[s]["pos"].copy()
    keys = [(0, idle), (0.8, left), (1.4, left), (2.3, right), (2.8, right), (3.6, idle)]
    table["idle_look"] = (True, keyed(keys, frames(3.6), fps, breathe(2.0, 1.8)), {})

    # --- scare: rears up with arms thrown wide, roars, then hunches at you.
    rear = idle.copy()
    rear.loc += Vector((0, 0.08, 0.02))
    rear.turn("Hips", R(x=-6)).turn("Chest", R(x=-16)).turn("Neck", R(x=14)).turn("Head", R(x=-2))
    with_hands(rear, hand((0.72, -0.18, 1.50), (1, 0.3, -1)), hand((-0.72, -0.18, 1.50), (-1, 0.3, -1)))
    for s in SIDES:
        k = SIGN[s]
        rear.rot["Shoulder." + s] = R(y=-16 * k)
        rear.rot["Hand." + s] = R(x=-50)
    roar = rear.copy()
    roar.turn("Chest", R(x=18)).turn("Neck", R(x=12)).turn("Head", R(x=-6))
    roar.loc += Vector((0, -0.14, -0.06))
    with_hands(roar, hand((0.58, -0.78, 1.42), (1, 0.4, -1)), hand((-0.58, -0.78, 1.42), (-1, 0.4, -1)))
    roar.feet["L"] = foot(rig, "L", rig.rest_foot("L") + Vector((0.03, -0.3, 0)))
    hunch = idle.copy()
    hunch.loc += Vector((0, -0.1, -0.08))
    hunch.turn("Chest", R(x=10)).turn("Head", R(x=-10))
    hunch.feet["L"] = roar.feet["L"]
    with_hands(hunch, hand((0.52, -0.5, 1.1), (1, 0.5, -0.7)), hand((-0.52, -0.5, 1.1), (-1, 0.5, -0.7)))
    keys = [(0, idle), (0.25, rear), (0.55, roar), (1.3, roar), (2.0, hunch)]
    table["scare"] = (False, keyed(keys, frames(2.0), fps, shake(2.5, 0.55, 1.35, 11)), {})

    table.update(rest_clips(rig, fps, idle, with_hands, frames))
    return table


def rest_clips(rig, fps, idle, with_hands, frames):
    table = {}

    def at(side, dx, dy, dz, pitch=0.0, yaw=None, pole=None):
        return foot(rig, side, rig.rest_foot(side) + Vector((dx, dy, dz)), pitch, yaw, pole)

    # --- sleep: squats, sits on the floor and lies back, hands on his belly.
    squat = idle.copy()
    squat.loc = Vector((0, 0.10, -0.50))
    squat.rot["Hips"] = R(x=38)
    squat.turn("Chest", R(x=6)).turn("Head", R(x=-20))
    for s in SIDES:
        k = SIGN[s]
        squat.feet[s] = at(s, 0.04 * k, -0.05, 0.0, pole=(0.5 * k, -1, 0.2))
    for s in SIDES:
        squat.rot["UpperArm." + s] = R(x=-45, y=20 * SIGN[s])
        squat.rot["Forearm." + s] = R(x=-30)
    sit = idle.copy()
    sit.loc = Vector((0, 0.12, -0.86))
    sit.rot["Hips"] = R(x=-30)
    sit.rot["Spine"] = R(x=8)
    sit.rot["Chest"] = R(x=6)
    sit.rot["Head"] = R(x=-6)
    for s in SIDES:
        k = SIGN[s]
        sit.feet[s] = at(s, 0.06 * k, -0.55, 0.0, yaw=14 * k, pole=(0.4 * k, -0.4, 1))
    with_hands(sit, hand((0.30, 0.36, 0.17), (1, 1, 0.2)), hand((-0.30, 0.36, 0.17), (-1, 1, 0.2)))
    for s in SIDES:
        sit.rot["Hand." + s] = R(x=-60)
    lie = idle.copy()
    lie.loc = Vector((0, 0.14, -0.835))
    lie.rot["Hips"] = R(x=-88)
    lie.rot["Spine"] = R(x=0)
    lie.rot["Chest"] = R(x=-2)
    lie.rot["Neck"] = R(x=-4)
    lie.rot["Head"] = R(x=-2, z=30)
    lie.feet["L"] = foot(rig, "L", (0.27, -0.70, 0.13), -75, yaw=0, roll=35, pole=(0.3, 0, 1))
    lie.feet["R"] = foot(rig, "R", (-0.26, -0.60, 0.14), -70, yaw=0, roll=40, pole=(-0.5, 0, 1))
    with_hands(lie, hand((0.12, 0.28, 0.42), (1, 0.2, -0.6)), hand((-0.10, 0.36, 0.44), (-1, 0.2, -0.6)))
    for s in SIDES:
        lie.rot["Hand." + s] = R(x=-40)
    half = blend(sit, lie, 0.5)
    keys = [(0, idle), (0.9, squat), (1.6, sit), (2.3, half), (3.0, lie)]
    table["start_sleep"] = (False, keyed(keys, frames(3.0), fps), {})

    def snore(pose, t):
        b = 0.5 - 0.5 * math.cos(2 * math.pi * t / 4.0)
        pose.turn("Spine", R(x=-3 * b))
        pose.turn("Chest", R(x=-2 * b))
        pose.turn("Head", R(x=4 * b))
        pose.loc += Vector((0, 0, 0.006 * b))
        for s in SIDES:
            if s in pose.hands:
                pose.hands[s]["pos"] += Vector((0, 0, 0.025 * b))
        return pose
    table["sleep"] = (True, keyed([(0, lie), (4.0, lie)], frames(4.0), fps, snore), {})

    situp = sit.copy()
    situp.rot["Hips"] = R(x=-5)
    situp.turn("Head", R(x=10, z=-10))
    with_hands(situp, hand((0.32, 0.2, 0.17), (1, 1, 0.2)), hand((-0.30, 0.0, 0.17), (-1, 1, 0.2)))
    # Rolls onto his right hip and tucks the right leg under, knee out to the side.
    tuck = situp.copy()
    tuck.loc = Vector((0.04, 0.12, -0.70))
    tuck.rot["Hips"] = R(x=8, y=-10)
    tuck.turn("Chest", R(x=10))
    tuck.feet["R"] = planted(rig, "R", rig.rest_foot("R") + Vector((-0.06, 0.18, 0.0)), 35, pole=(-1, -0.3, 0.2))
    tuck.feet["L"] = at("L", 0.04, -0.35, 0.0, pole=(0.3, -0.6, 1))
    with_hands(tuck, hand((0.22, -0.25, 0.58), (1, 1, 0.2)), hand((-0.36, 0.05, 0.18), (-1, 1, 0.2)))
    kneel = idle.copy()
    kneel.loc = Vector((0, 0.12, -0.37))
    kneel.rot["Hips"] = R(x=20)
    kneel.turn("Chest", R(x=10)).turn("Head", R(x=-10))
    kneel.feet["L"] = at("L", 0.03, -0.28, 0.0, pole=(0.3, -1, 0.3))
    kneel.feet["R"] = planted(rig, "R", rig.rest_foot("R") + Vector((-0.02, 0.42, 0.0)), 60, pole=(-0.5, -1, -0.9))
    with_hands(kneel, hand((0.22, -0.30, 0.62), (1, 1, 0.2)), hand((0.04, -0.32, 0.66), (-1, 1, 0.2)))
    rise = idle.copy()
    rise.loc += Vector((0, 0.0, -0.18))
    rise.turn("Hips", R(x=25)).turn("Head", R(x=-15))
    rise.feet["L"] = kneel.feet["L"]
    keys = [(0, lie), (0.8, situp), (1.3, tuck), (1.8, kneel), (2.4, rise), (3.0, idle)]
    table["end_sleep"] = (False, keyed(keys, frames(3.0), fps), {})

    # --- head hit: snaps back, clutches his head, staggers, then shakes it off.
    hurt = idle.copy()
    hurt.loc += Vector((0, 0.10, -0.10))
    hurt.turn("Hips", R(x=-6)).turn("Chest", R(x=-10, z=6)).turn("Neck", R(x=-10)).turn("Head", R(x=-14, y=10))
    hurt.feet["R"] = at("R", -0.04, 0.28, 0.0, yaw=-14)
    with_hands(hurt, hand((0.15, -0.12, 1.78), (1, 0.2, -0.2)), hand((-0.14, -0.08, 1.82), (-1, 0.2, -0.2)))
    daze = hurt.copy()
    daze.loc = idle.loc + Vector((0, 0.08, -0.14))
    daze.rot["Hips"] = R(x=14)
    daze.rot["Chest"] = R(x=14)
    daze.rot["Neck"] = R(x=14)
    daze.rot["Head"] = R(x=6)
    with_hands(daze, hand((0.14, -0.14, 1.62), (1, 0.3, -0.4)), hand((-0.13, -0.12, 1.66), (-1, 0.3, -0.4)))
    keys = [(0, idle), (0.15, hurt), (0.9, daze)]
    table["start_hit"] = (False, keyed(keys, frames(0.9), fps), {})

    def reel(pose, t):
        a = 2 * math.pi * t / 2.4
        pose.loc += Vector((0.045 * math.sin(a), 0.03 * math.sin(2 * a), 0.015 * math.cos(2 * a)))
        pose.turn("Hips", R(y=4 * math.sin(a), z=5 * math.sin(a + 1)))
        pose.turn("Chest", R(y=-6 * math.sin(a + 0.6), x=4 * math.sin(2 * a)))
        pose.turn("Head", R(y=-8 * math.sin(a + 1.2), z=10 * math.sin(a)))
        return pose
    table["hit"] = (True, keyed([(0, daze), (2.4, daze)], frames(2.4), fps, reel), {})

    shakeoff = daze.copy()
    shakeoff.loc = idle.loc + Vector((0, 0.06, -0.06))
    shakeoff.turn("Chest", R(x=-8))
    for s in SIDES:
        shakeoff.hands[s]["w"] = 0.0
    step_in = idle.copy()
    step_in.feet["R"] = at("R", -0.02, 0.14, 0.09, pitch=10)

    def headshake(pose, t):
        if 0.3 < t < 1.0:
            e = math.sin(math.pi * (t - 0.3) / 0.7)
            pose.turn("Head", R(z=18 * e * math.sin(2 * math.pi * 4 * t)))
        return pose
    keys = [(0, daze), (0.5, shakeoff), (0.85, step_in), (1.4, idle)]
    table["end_hit"] = (False, keyed(keys, frames(1.4), fps, headshake), {})
    return table


# --- writing actions -------------------------------------------------------

def write_action(rig, name, poses, fps):
    arm = rig.arm
    act = bpy.data.actions.new(name)
    act.use_fake_user = True
    act.id_root = "OBJECT"
    n = len(poses)
    series = {b: [] for b in rig.names}
    locs = []
    prev = {}
    for pose in poses:
        basis, _ = rig.solve(pose)
        for b in rig.names:
            q = basis[b].to_quaternion()
            if b in prev and prev[b].dot(q) < 0:
                q.negate()
            prev[b] = q
            series[b].append(q)
        locs.append(basis["Hips"].translation.copy())
    for b in rig.names:
        path = 'pose.bones["%s"].rotation_quaternion' % b
        for i in range(4):
            fc = act.fcurves.new(path, index=i, action_group=b)
            fc.keyframe_points.add(n)
            co = []
            for f, q in enumerate(series[b]):
                co += [float(f), q[i]]
            fc.keyframe_points.foreach_set("co", co)
            for kp in fc.keyframe_points:
                kp.interpolation = "LINEAR"
    for i in range(3):
        fc = act.fcurves.new('pose.bones["Hips"].location', index=i, action_group="Hips")
        fc.keyframe_points.add(n)
        co = []
        for f, l in enumerate(locs):
            co += [float(f), l[i]]
        fc.keyframe_points.foreach_set("co", co)
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    act.use_frame_range = True
    act.frame_start = 0
    act.frame_end = n - 1
    act.use_cyclic = False
    track = arm.animation_data.nla_tracks.new()
    track.name = name
    strip = track.strips.new(name, 0, act)
    strip.name = name
    track.mute = True
    return act


def make_all(arm, fps, only=None):
    rig = Rig(arm)
    for pb in arm.pose.bones:
        pb.rotation_mode = "QUATERNION"
    if arm.animation_data is None:
        arm.animation_data_create()
    table = clip_table(rig, fps)
    made = {}
    for name, (loop, poses, info) in table.items():
        if only and name not in only:
            continue
        rig.warnings = 0
        rig.short = set()
        act = write_action(rig, name, poses, fps)
        frames = len(poses) - 1
        made[name] = dict(action=act, loop=loop, frames=frames, length=frames / fps, **info)
        if rig.warnings:
            print("rod: %s: %d frames where a limb could not reach (%s)" % (name, rig.warnings, ", ".join(sorted(rig.short))))
    arm.animation_data.action = None
    return made
