// Reads a BVH file with three.js's BVHLoader, in Node, and prints what it
// found as JSON: each bone (name, parent, offset), the clip's duration, and
// each bone's rotation at every frame time, as quaternions [x, y, z, w].
//
//   node read.mjs FILE.bvh
import { readFile } from 'node:fs/promises';
import { BVHLoader } from 'three/addons/loaders/BVHLoader.js';

const text = await readFile(process.argv[2], 'utf8');
const { skeleton, clip } = new BVHLoader().parse(text);
const bones = skeleton.bones.map((bone) => ({
    name: bone.name,
    parent: bone.parent && bone.parent.isBone ? bone.parent.name : null,
    offset: bone.position.toArray(),
}));
const turns = {};
for (const track of clip.tracks) {
    if (!track.name.endsWith('.quaternion'))
        continue;
    const frames = [];
    for (let i = 0; i < track.times.length; ++i)
        frames.push({ time: track.times[i], q: Array.from(track.values.slice(4 * i, 4 * i + 4)) });
    turns[track.name.slice(0, -'.quaternion'.length)] = frames;
}
process.stdout.write(JSON.stringify({ bones, duration: clip.duration, turns }) + '\n');
