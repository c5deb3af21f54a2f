// Draws exported scenes with three.js in headless Chromium, on its software
// GL: each scene loaded by GLTFLoader, its "Cycle" sampled at a tick where
// one is asked for (played once, clamped), or another animation named after
// the tick, played in a loop, drawn with the file's own camera on a
// transparent background and written as a PNG; the bones that three.js's
// skeleton helper shows, by the names the file gives them, and the lines it
// draws, are written beside it as NAME.bones.json. A job ending in
// "#landmarks" also writes NAME.landmarks.json: the hand's 21 landmarks,
// taken from the scene's nodes as three.js places them, as two landmark
// files, "world" (three.js's own right-handed axes) and "picture" (a
// 640 x 480 picture of an orthographic camera where the file's camera is,
// looking as it looks).
//
//   node render.mjs OUTPUT-FOLDER NAME=FILE[@TICK[@ANIMATION]][#landmarks]...
//
// The page and three.js are served from this machine's loopback only; the
// run ends when the page says it is done, or failed.
import { spawn } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const three = join(here, '..', 'node_modules', 'three');
const [output, ...asked] = process.argv.slice(2);
const jobs = asked.map((arg) => {
    const [name, asked] = arg.split('=');
    const landmarks = asked.endsWith('#landmarks');
    const rest = landmarks ? asked.slice(0, -'#landmarks'.length) : asked;
    const [file, tick, clip] = rest.split('@');
    return { name, file, tick: tick === undefined ? null : Number(tick), clip: clip === undefined ? null : clip, landmarks };
});

const page = `<!DOCTYPE html>
<html><body style="margin:0">
<script type="importmap">
{"imports": {"three": "/three/build/three.module.js", "three/addons/": "/three/examples/jsm/"}}
</script>
<script type="module">
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';

// The nodes by the names the file gives them (three.js's own names are
// made safe for its animation paths).
function nodesOf(scene) {
    const nodes = new Map();
    scene.traverse((node) => { if (node.userData.name) nodes.set(node.userData.name, node); });
    return nodes;
}

// The centre of a face of a node's box (its mesh's bounding box, in the
// node's own units), in the world: the +y face or the -y one.
function faceCentre(node, top) {
    const mesh = node.isMesh ? node : node.children.find((child) => child.isMesh);
    mesh.geometry.computeBoundingBox();
    const box = mesh.geometry.boundingBox;
    const centre = box.getCenter(new THREE.Vector3());
    centre.y = top ? box.max.y : box.min.y;
    return mesh.localToWorld(centre);
}

// The wrist, then each digit's three joints (their nodes' origins, the
// hinges) and its tip, in the hand-landmark order.
function worldLandmarks(scene) {
    const nodes = nodesOf(scene);
    const node = (name) => {
        if (!nodes.has(name)) throw new Error('no node named ' + JSON.stringify(name));
        return nodes.get(name);
    };
    const points = [faceCentre(node('Palm'), false)];
    for (const digit of ['Thumb', 'Index finger', 'Middle finger', 'Ring finger', 'Little finger']) {
        for (const joint of [1, 2, 3])
            points.push(node(digit + ' ' + joint).getWorldPosition(new THREE.Vector3()));
        points.push(faceCentre(node(digit + ' 3 segment'), true));
    }
    return points;
}

// The points as a tracker gives them for a picture of the given size seen
// through an orthographic camera standing as the file's camera stands: x
// and y normalised by the picture's width and height, y downwards, z the
// depth from the wrist over the frustum's width. The frustum is the one the
// file's camera sees at the wrist's depth, widened to the picture's aspect.
function pictureLandmarks(points, camera, width, height) {
    const eye = new THREE.OrthographicCamera();
    camera.matrixWorld.decompose(eye.position, eye.quaternion, new THREE.Vector3());
    eye.updateMatrixWorld(true);
    const depth = (point) => -point.clone().applyMatrix4(eye.matrixWorldInverse).z;
    const wrist = depth(points[0]);
    const tall = 2 * wrist * Math.tan(THREE.MathUtils.degToRad(camera.fov) / 2);
    const wide = tall * width / height;
    Object.assign(eye, { left: -wide / 2, right: wide / 2, top: tall / 2, bottom: -tall / 2, near: 0.01, far: 100 });
    eye.updateProjectionMatrix();
    return points.map((point) => {
        const ndc = point.clone().project(eye);
        return [(ndc.x + 1) / 2, (1 - ndc.y) / 2, (depth(point) - wrist) / wide];
    });
}

try {
    const jobs = await (await fetch('/jobs')).json();
    const renderer = new THREE.WebGLRenderer({ antialias: false, alpha: true, preserveDrawingBuffer: true });
    renderer.setPixelRatio(1);
    renderer.setSize(474, 468);
    renderer.setClearColor(0x000000, 0);
    document.body.appendChild(renderer.domElement);
    for (const [index, job] of jobs.entries()) {
        const gltf = await new GLTFLoader().loadAsync('/scene/' + index);
        if (job.tick !== null) {
            const mixer = new THREE.AnimationMixer(gltf.scene);
            const action = mixer.clipAction(THREE.AnimationClip.findByName(gltf.animations, job.clip || 'Cycle'));
            if (job.clip) {
                action.setLoop(THREE.LoopRepeat, Infinity);
            } else {
                action.setLoop(THREE.LoopOnce);
                action.clampWhenFinished = true;
            }
            action.play();
            // The middle of the tick: a key's time is a float, not the tick itself.
            mixer.setTime((job.tick + 0.5) * 0.1);
        }
        gltf.scene.updateMatrixWorld(true);
        renderer.render(gltf.scene, gltf.cameras[0]);
        await fetch('/shot/' + index, { method: 'POST', body: renderer.domElement.toDataURL('image/png') });
        const helper = new THREE.SkeletonHelper(gltf.scene);
        const bones = {
            names: helper.bones.map((bone) => bone.userData.name),
            lines: helper.geometry.getAttribute('position').count / 2,
        };
        await fetch('/bones/' + index, { method: 'POST', body: JSON.stringify(bones) });
        if (job.landmarks) {
            const points = worldLandmarks(gltf.scene);
            const landmarks = {
                world: { coordinates: 'world', hand: 'right', landmarks: points.map((point) => point.toArray()) },
                picture: {
                    coordinates: 'picture', picture: [640, 480],
                    landmarks: pictureLandmarks(points, gltf.cameras[0], 640, 480),
                },
            };
            await fetch('/landmarks/' + index, { method: 'POST', body: JSON.stringify(landmarks) });
        }
    }
    await fetch('/done', { method: 'POST' });
} catch (error) {
    await fetch('/failed', { method: 'POST', body: String(error && error.stack || error) });
}
</script></body></html>`;

const types = { '.js': 'text/javascript', '.html': 'text/html' };
let browser;
let finish;
const finished = new Promise((resolve) => { finish = resolve; });

function body(request) {
    return new Promise((resolve) => {
        const parts = [];
        request.on('data', (part) => parts.push(part));
        request.on('end', () => resolve(Buffer.concat(parts).toString()));
    });
}

const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://localhost');
    try {
        if (url.pathname === '/') {
            response.writeHead(200, { 'Content-Type': 'text/html' }).end(page);
        } else if (url.pathname === '/jobs') {
            response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(jobs));
        } else if (url.pathname.startsWith('/scene/')) {
            const job = jobs[Number(url.pathname.slice(7))];
            response.writeHead(200, { 'Content-Type': 'model/gltf-binary' }).end(await readFile(job.file));
        } else if (url.pathname.startsWith('/three/')) {
            const file = join(three, url.pathname.slice(7));
            response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' })
                .end(await readFile(file));
        } else if (url.pathname.startsWith('/shot/')) {
            const job = jobs[Number(url.pathname.slice(6))];
            const png = (await body(request)).replace(/^data:image\/png;base64,/, '');
            await writeFile(join(output, job.name + '.png'), Buffer.from(png, 'base64'));
            response.end();
        } else if (url.pathname.startsWith('/bones/')) {
            const job = jobs[Number(url.pathname.slice(7))];
            await writeFile(join(output, job.name + '.bones.json'), await body(request));
            response.end();
        } else if (url.pathname.startsWith('/landmarks/')) {
            const job = jobs[Number(url.pathname.slice(11))];
            await writeFile(join(output, job.name + '.landmarks.json'), await body(request));
            response.end();
        } else if (url.pathname === '/done') {
            response.end();
            finish(0);
        } else if (url.pathname === '/failed') {
            process.stderr.write('the page failed: ' + await body(request) + '\n');
            response.end();
            finish(1);
        } else {
            response.writeHead(404).end();
        }
    } catch (error) {
        response.writeHead(500).end(String(error));
    }
});

server.listen(0, '127.0.0.1', async () => {
    const profile = await mkdtemp(join(tmpdir(), 'handview-chromium-'));
    browser = spawn('chromium', [
        '--headless=new', '--no-sandbox', '--no-first-run', '--disable-extensions',
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
        '--window-size=474,468', `--user-data-dir=${profile}`,
        `http://127.0.0.1:${server.address().port}/`,
    ], { stdio: ['ignore', 'ignore', 'pipe'] });
    let log = '';
    browser.stderr.on('data', (part) => { log += part; });
    browser.on('exit', (code) => {
        process.stderr.write(`chromium ended (${code}) before the page was done\n${log}`);
        finish(1);
    });
    const status = await finished;
    browser.removeAllListeners('exit');
    const ended = new Promise((resolve) => browser.once('exit', resolve));
    browser.kill();
    await ended;
    server.close();
    // Chromium's helpers may still be writing its profile as it ends.
    await rm(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    process.exit(status);
});
