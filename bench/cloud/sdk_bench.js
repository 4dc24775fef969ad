'use strict';
// The ali-oss SDK's side of bench_oss_transfer: uploads and downloads objects of the given sizes against the
// peer and prints one JSON line of median times in milliseconds. Parts of 5 MiB from 5 MiB on, as our client.
// Usage: node sdk_bench.js ENDPOINT BUCKET REPEATS SIZE...   (env PEER_ACCESS_KEY_ID / PEER_ACCESS_KEY_SECRET)
const path = require('path');
const fs = require('fs');
const os = require('os');
const OSS = require(path.join(__dirname, '../../tests/cloud/peer/node_modules/ali-oss'));

const [endpoint, bucket, repeatsText, ...sizes] = process.argv.slice(2);
const repeats = Number(repeatsText);
const client = new OSS({ accessKeyId: process.env.PEER_ACCESS_KEY_ID, accessKeySecret: process.env.PEER_ACCESS_KEY_SECRET,
  endpoint, bucket, sldEnable: true, secure: false, timeout: 600000 });
const median = xs => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const PART = 5 * 1024 * 1024;

(async () => {
  const result = {};
  for (const sizeText of sizes) {
    const size = Number(sizeText);
    const file = path.join(os.tmpdir(), `zeltrix-sdk-bench-${process.pid}-${size}.bin`);
    fs.writeFileSync(file, Buffer.alloc(size, 'z'));
    const key = `bench/sdk-${size}.bin`;
    const up = [];
    const down = [];
    for (let i = 0; i < repeats; ++i) {
      let t = process.hrtime.bigint();
      if (size < PART) await client.put(key, file);
      else await client.multipartUpload(key, file, { partSize: PART });
      up.push(Number(process.hrtime.bigint() - t) / 1e6);
      t = process.hrtime.bigint();
      const got = await client.get(key);
      down.push(Number(process.hrtime.bigint() - t) / 1e6);
      if (got.content.length !== size) throw new Error('short download');
    }
    fs.unlinkSync(file);
    result[size] = { up: median(up), down: median(down) };
  }
  console.log(JSON.stringify(result));
})().catch(e => {
  console.error(e);
  process.exit(1);
});
