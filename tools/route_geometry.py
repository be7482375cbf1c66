"""A level's route as a polyline on the ground: arc length, poses along it, straight stretches.

Positions are (x, y, z) with +Y up and +Z forward; a heading is a yaw in degrees about +Y,
0 facing +Z and 90 facing +X (the engine's left-handed convention), so "right" of a heading h
is the direction of heading h + 90.
"""

import math


def heading_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


def direction(yaw):
    r = math.radians(yaw)
    return (math.sin(r), math.cos(r))


def angle_between(a, b):
    """Signed smallest difference b - a of two headings, in degrees."""
    return (b - a + 180.0) % 360.0 - 180.0


class Route:
    def __init__(self, points):
        if len(points) < 2:
            raise ValueError("a route needs at least two waypoints")
        self.points = [tuple(float(c) for c in p) for p in points]
        self.s = [0.0]
        for a, b in zip(self.points, self.points[1:]):
            self.s.append(self.s[-1] + math.hypot(b[0] - a[0], b[2] - a[2]))
        self.length = self.s[-1]

    def _segment(self, s):
        s = min(max(s, 0.0), self.length)
        for i in range(len(self.points) - 1):
            if s <= self.s[i + 1] or i == len(self.points) - 2:
                return i, s
        raise AssertionError("unreachable")

    def pose(self, s):
        """The point at arc length s and the route's heading there."""
        i, s = self._segment(s)
        a, b = self.points[i], self.points[i + 1]
        seg = self.s[i + 1] - self.s[i]
        t = 0.0 if seg <= 1e-9 else (s - self.s[i]) / seg
        p = tuple(a[k] + (b[k] - a[k]) * t for k in range(3))
        return p, heading_of(b[0] - a[0], b[2] - a[2])

    def offset(self, s, right, forward=0.0, up=0.0):
        """A point `right` metres to the right of the route at s (and `forward` along it)."""
        p, yaw = self.pose(s)
        fx, fz = direction(yaw)
        rx, rz = direction(yaw + 90.0)
        return (p[0] + rx * right + fx * forward, p[1] + up, p[2] + rz * right + fz * forward), yaw

    def turning(self, s, reach):
        """The largest heading change between s and any point within `reach` metres of it."""
        _, h0 = self.pose(s)
        worst = 0.0
        k = -reach
        while k <= reach:
            _, h = self.pose(s + k)
            worst = max(worst, abs(angle_between(h0, h)))
            k += 2.0
        return worst

    def straight_spot(self, s, reach=14.0, limit=4.0, taken=(), spacing=18.0, step=3.0):
        """The first s' >= s on a straight stretch (heading within `limit` degrees over `reach`
        metres either way) at least `spacing` from every arc length in `taken`."""
        t = s
        while t <= self.length - reach:
            if self.turning(t, reach) <= limit and all(abs(t - u) >= spacing for u in taken):
                return t
            t += step
        t = s
        while t >= reach:
            if self.turning(t, reach) <= limit and all(abs(t - u) >= spacing for u in taken):
                return t
            t -= step
        raise ValueError("no straight stretch for an event near s=%.0f" % s)

    def resampled(self, spacing):
        """Points every `spacing` metres along the route, ending at its last point."""
        out = []
        n = max(1, int(math.ceil(self.length / spacing)))
        for k in range(n + 1):
            out.append(self.pose(self.length * k / n)[0])
        return out
