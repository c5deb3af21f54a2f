// Draws exported scenes with three.js in headless Chromium, on its software
// GL: each scene loaded by GLTFLoader, its "Cycle" sampled at a tick where
// one is asked for (played once, clamped), or another animation named after
// the tick, played in a loop, drawn with the file's own camera on a
// transparent background and written as a PNG; the bones that three.js's
// skeleton helper shows, by the names the file gives them, and the lines it
// draws, are written beside it as NAME.bones.json.
//
//   node render.mjs OUTPUT-FOLDER NAME=FILE[@TICK[@ANIMATION]]...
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
    const [name, rest] = arg.split('=');
    const [file, tick, clip] = rest.split('@');
    return { name, file, tick: tick === undefined ? null : Number(tick), clip: clip === undefined ? null : clip };
});

const page = `<!DOCTYPE html>
<html><body style="margin:0">
<script type="importmap">
{"imports": {"three": "/three/build/three.module.js", "three/addons/": "/three/examples/jsm/"}}
</script>
<script type="module">
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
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
    await rm(profile, { recursive: true, force: true });
    process.exit(status);
});
