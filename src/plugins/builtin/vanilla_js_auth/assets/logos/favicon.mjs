// Draws the 16 by 16 favicon: the mark of media/logos/default-small.svg (a blue rounded
// square with a white "M" stroke), rasterised with 4 by 4 samples per pixel and written as
// an ICO holding one 32-bit bitmap. Drawn here rather than committed as a binary, so the
// icon and the logo cannot drift apart unnoticed.

const SIZE = 16;
const SCALE = 56 / SIZE; // logo units per pixel
const BLUE = [0x1b, 0x6e, 0xf3];
const STROKE = [[15, 39], [15, 17], [28, 29], [41, 17], [41, 39]];
const HALF_WIDTH = 2.5;

function inRoundedSquare(x, y) {
  const r = 12;
  const cx = Math.min(Math.max(x, r), 56 - r);
  const cy = Math.min(Math.max(y, r), 56 - r);
  return x >= 0 && x <= 56 && y >= 0 && y <= 56 && (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
}

function distanceToSegment(px, py, [ax, ay], [bx, by]) {
  const dx = bx - ax;
  const dy = by - ay;
  const t = Math.max(0, Math.min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
}

function onStroke(x, y) {
  for (let i = 0; i + 1 < STROKE.length; i++) {
    if (distanceToSegment(x, y, STROKE[i], STROKE[i + 1]) <= HALF_WIDTH) return true;
  }
  return false;
}

// [b, g, r, a] of one pixel, averaged over its samples.
function pixel(px, py) {
  let inside = 0;
  let white = 0;
  for (let sy = 0; sy < 4; sy++) {
    for (let sx = 0; sx < 4; sx++) {
      const x = (px + (sx + 0.5) / 4) * SCALE;
      const y = (py + (sy + 0.5) / 4) * SCALE;
      if (!inRoundedSquare(x, y)) continue;
      inside += 1;
      if (onStroke(x, y)) white += 1;
    }
  }
  if (inside === 0) return [0, 0, 0, 0];
  const mix = (c) => Math.round((c * (inside - white) + 255 * white) / inside);
  return [mix(BLUE[2]), mix(BLUE[1]), mix(BLUE[0]), Math.round((255 * inside) / 16)];
}

export default function favicon() {
  const pixels = Buffer.alloc(SIZE * SIZE * 4);
  for (let y = 0; y < SIZE; y++) {
    for (let x = 0; x < SIZE; x++) {
      // Bitmaps in icons run from the bottom row up.
      pixels.set(pixel(x, y), ((SIZE - 1 - y) * SIZE + x) * 4);
    }
  }
  const mask = Buffer.alloc(SIZE * 4); // 1 bit per pixel, rows padded to 4 bytes: all opaque
  const info = Buffer.alloc(40);
  info.writeUInt32LE(40, 0); // header size
  info.writeInt32LE(SIZE, 4);
  info.writeInt32LE(SIZE * 2, 8); // colour bitmap plus mask
  info.writeUInt16LE(1, 12); // planes
  info.writeUInt16LE(32, 14); // bits per pixel
  info.writeUInt32LE(pixels.length + mask.length, 20);
  const image = Buffer.concat([info, pixels, mask]);

  const header = Buffer.alloc(6);
  header.writeUInt16LE(1, 2); // type: icon
  header.writeUInt16LE(1, 4); // one image
  const entry = Buffer.alloc(16);
  entry.writeUInt8(SIZE, 0);
  entry.writeUInt8(SIZE, 1);
  entry.writeUInt16LE(1, 4); // planes
  entry.writeUInt16LE(32, 6); // bits per pixel
  entry.writeUInt32LE(image.length, 8);
  entry.writeUInt32LE(header.length + entry.length, 12);
  return Buffer.concat([header, entry, image]);
}
