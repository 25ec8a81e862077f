#!/usr/bin/env node
// Writes data/land_110m.txt from world-atlas's land-110m.json (TopoJSON):
//   node tools/qvnatlas/land_rings.js node_modules/world-atlas/land-110m.json > data/land_110m.txt
// The TopoJSON holds the land as spherical polygons: Antarctica goes round the south
// pole and some rings cross the 180th meridian. The output is planar in longitude and
// latitude instead, as the atlas clips and fills it: each ring is cut at ±180, and
// the ring round the pole is closed along ±180 and the pole itself.
'use strict';
const fs = require('fs');

const topology = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const [sx, sy] = topology.transform.scale;
const [tx, ty] = topology.transform.translate;
const arcs = topology.arcs.map((arc) => {
  let x = 0, y = 0;
  return arc.map(([dx, dy]) => [(x += dx) * sx + tx, (y += dy) * sy + ty]);
});

// A ring from its arc indices (~i: arc i reversed), each shared end point once.
function ringOf(indices) {
  const out = [];
  for (const i of indices) {
    const arc = i < 0 ? arcs[~i].slice().reverse() : arcs[i];
    out.push(...(out.length ? arc.slice(1) : arc));
  }
  if (out.length > 1 && out[0][0] === out[out.length - 1][0] && out[0][1] === out[out.length - 1][1]) out.pop();
  return out;
}

// The ring's longitudes made continuous (no step beyond 180 degrees).
function unwrap(ring) {
  const out = [ring[0].slice()];
  for (let i = 1; i < ring.length; ++i) {
    let d = ring[i][0] - ring[i - 1][0];
    d -= 360 * Math.round(d / 360);
    out.push([out[i - 1][0] + d, ring[i][1]]);
  }
  return out;
}

// Sutherland-Hodgman against one side of a meridian x = m (keep: x <= m when below).
function clip(ring, m, below) {
  const inside = (p) => (below ? p[0] <= m : p[0] >= m);
  const out = [];
  for (let i = 0; i < ring.length; ++i) {
    const a = ring[i], b = ring[(i + 1) % ring.length];
    if (inside(a)) out.push(a);
    if (inside(a) !== inside(b)) {
      const t = (m - a[0]) / (b[0] - a[0]);
      out.push([m, a[1] + t * (b[1] - a[1])]);
    }
  }
  return out;
}

// A ring that goes once round a pole (it crosses the 180th meridian once): from the
// crossing round to the crossing again, then along the meridian to the pole, along
// the pole and back.
function closeRoundPole(ring) {
  const n = ring.length;
  const jump = ring.findIndex((p, i) => Math.abs(p[0] - ring[(i + n - 1) % n][0]) > 180);
  const run = ring.slice(jump).concat(ring.slice(0, jump));
  const first = run[0], last = run[n - 1];
  const start = first[0] < 0 ? -180 : 180;
  const step = first[0] - last[0] - 360 * Math.round((first[0] - last[0]) / 360);
  const lat = last[1] + ((-start - last[0]) / step) * (first[1] - last[1]);
  const pole = run.reduce((s, p) => s + p[1], 0) < 0 ? -90 : 90;
  return [[start, lat], ...run, [-start, lat], [-start, pole], [start, pole]];
}

function area(ring) {
  let s = 0;
  for (let i = 0; i < ring.length; ++i) {
    const a = ring[i], b = ring[(i + 1) % ring.length];
    s += a[0] * b[1] - b[0] * a[1];
  }
  return s / 2;
}

function contains(ring, [x, y]) {
  let inside = false;
  for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
    const [xi, yi] = ring[i], [xj, yj] = ring[j];
    if ((yi > y) !== (yj > y) && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

// The ring's planar pieces between -180 and 180.
function planar(ring) {
  const u = unwrap(ring);
  const endStep = ring[0][0] - ring[ring.length - 1][0];
  const turn = u[u.length - 1][0] - u[0][0] + endStep - 360 * Math.round(endStep / 360);
  if (Math.abs(turn) > 180) return [closeRoundPole(ring)];
  const pieces = [];
  for (const k of [-1, 0, 1]) {
    const piece = clip(clip(u, -180 + 360 * k, false), 180 + 360 * k, true).map(([x, y]) => [x - 360 * k, y]);
    if (piece.length >= 3 && Math.abs(area(piece)) > 1e-9) pieces.push(piece);
  }
  return pieces;
}

const number = (v) => String(Math.round(v * 1e5) / 1e5);
const lines = [
  '# Land of Natural Earth 1:110m (version 4.1.0; Natural Earth data is in the public domain),',
  '# from land-110m.json of the npm package world-atlas 2.0.2 (ISC licence), written by',
  '# tools/qvnatlas/land_rings.js: the rings cut at the 180th meridian and the ring round',
  '# the south pole closed along it and the pole, so that each ring is planar in degrees.',
  '# "polygon" starts a polygon, "ring" each of its rings (the first its outer boundary,',
  '# any further ones its holes), then one "longitude latitude" a line.',
];
for (const geometry of topology.objects.land.geometries) {
  const polygons = geometry.type === 'Polygon' ? [geometry.arcs] : geometry.arcs;
  for (const polygon of polygons) {
    const outers = planar(ringOf(polygon[0]));
    const holes = polygon.slice(1).flatMap((r) => planar(ringOf(r)));
    for (const outer of outers) {
      lines.push('polygon');
      for (const ring of [outer, ...holes.filter((h) => contains(outer, h[0]))]) {
        lines.push('ring');
        const text = ring.map(([x, y]) => number(x) + ' ' + number(y));
        text.forEach((t, i) => { if (t !== text[(i + text.length - 1) % text.length]) lines.push(t); });
      }
    }
  }
}
process.stdout.write(lines.join('\n') + '\n');
