'use strict';
// A local object-store server for the cloud tests and the benchmark. It keeps buckets in memory and checks
// every request's signature with the ali-oss SDK's own signing functions, so our signing is judged by code
// that is not ours. It behaves as the service does where the client depends on it: listing parameters come
// from the query only, pages hold at most max-keys keys, a batch delete needs Content-MD5, PUT and POST need a
// Content-Length, and any signature mismatch is answered 403 SignatureDoesNotMatch.
//
// Usage: node server.js [--port N] [--endpoint HOST]
//   env PEER_ACCESS_KEY_ID, PEER_ACCESS_KEY_SECRET (required), PEER_SECURITY_TOKEN (optional: then required)
// Prints "LISTENING <port>" once ready. Test hooks under /__peer/ are unsigned:
//   POST /__peer/fail   {"status":503,"count":2,"method":"PUT","query":"partNumber"}  answer the next matches
//                       ("location":"/x" makes it a redirect; "key" limits it to one key)
//                       {"cut":1000,"method":"GET"}  announce the full length, send 1000 bytes, drop the connection
//                       {"delay":30000,"method":"PUT","query":"partNumber"}  hold the request that long first
//   POST /__peer/seed   {"bucket":"b","keys":["a","b/c"]}   create objects holding their own key
//   GET  /__peer/state?bucket=b   {"keys":[...],"uploads":N,"maxPartsInFlight":N}
//   GET  /__peer/requests         recorded requests since the last call (method, url, headers, query)
//   POST /__peer/limit  {"prefix":"Private/bob/"}   act as a key limited to that folder: the account's bucket list
//                       and anything outside the folder are refused (403 AccessDenied); {} lifts the limit
//   POST /__peer/slow   {"key":"k","chunk":1024,"ms":50}   send that object's body in chunks, one every ms
//   POST /__peer/reset

const http = require('http');
const crypto = require('crypto');
const signUtils = require('ali-oss/lib/common/signUtils');

const args = process.argv.slice(2);
const argValue = (name, def) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : def;
};
const PORT = Number(argValue('--port', '0'));
const ENDPOINT = argValue('--endpoint', 'oss.zeltrix.test').toLowerCase();
const ACCESS_ID = process.env.PEER_ACCESS_KEY_ID;
const ACCESS_SECRET = process.env.PEER_ACCESS_KEY_SECRET;
const SECURITY_TOKEN = process.env.PEER_SECURITY_TOKEN || '';
if (!ACCESS_ID || !ACCESS_SECRET) {
  console.error('PEER_ACCESS_KEY_ID and PEER_ACCESS_KEY_SECRET must be set');
  process.exit(2);
}

// Sub-resources that the service signs; everything else in the query is a plain parameter.
const SIGNED = new Set(['acl', 'uploads', 'location', 'cors', 'logging', 'website', 'referer', 'lifecycle',
  'delete', 'append', 'tagging', 'objectMeta', 'uploadId', 'partNumber', 'security-token', 'position', 'group',
  'link', 'symlink', 'restore', 'versionId', 'versions', 'response-content-type', 'response-content-disposition']);

let buckets = new Map();  // name -> { acl, created, objects: Map(key -> object) }
let uploads = new Map();  // id -> { bucket, key, parts: Map(n -> {data, etag}), contentType }
let failures = [];
let recorded = [];
let partsInFlight = 0;   // part uploads between their first byte and their answer
let maxPartsInFlight = 0;
let limitPrefix = '';     // set: a key limited to this folder
let slow = new Map();     // key -> { chunk, ms }

const xmlEscape = s => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
  .replace(/"/g, '&quot;');
const xmlUnescape = s => s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
  .replace(/&apos;/g, "'").replace(/&#(\d+);/g, (m, n) => String.fromCodePoint(Number(n)))
  .replace(/&#x([0-9a-fA-F]+);/g, (m, n) => String.fromCodePoint(parseInt(n, 16))).replace(/&amp;/g, '&');
const md5 = data => crypto.createHash('md5').update(data).digest();
const etagOf = data => `"${md5(data).toString('hex').toUpperCase()}"`;
const iso = d => d.toISOString();

function makeObject(data, contentType) {
  return { data, etag: etagOf(data), lastModified: new Date(), contentType: contentType || '' };
}

function getBucket(name) {
  if (!buckets.has(name)) return null;
  return buckets.get(name);
}

function send(res, status, body, headers) {
  const h = Object.assign({ 'x-oss-request-id': crypto.randomBytes(8).toString('hex') }, headers || {});
  if (body !== undefined && body !== null) {
    const buf = Buffer.isBuffer(body) ? body : Buffer.from(body);
    if (!h['Content-Type']) h['Content-Type'] = 'application/xml';
    h['Content-Length'] = buf.length;
    res.writeHead(status, h);
    res.end(buf);
  } else {
    h['Content-Length'] = 0;
    res.writeHead(status, h);
    res.end();
  }
}

function sendError(res, status, code, message, extra) {
  const body = '<?xml version="1.0" encoding="UTF-8"?>\n<Error>\n' +
    `  <Code>${code}</Code>\n  <Message>${xmlEscape(message)}</Message>\n` + (extra || '') +
    '  <RequestId>peer</RequestId>\n</Error>\n';
  send(res, status, body);
}

// Splits the raw query text; names and values are percent-decoded.
function parseQuery(raw) {
  const out = {};
  if (!raw) return out;
  for (const part of raw.split('&')) {
    if (!part) continue;
    const eq = part.indexOf('=');
    const name = decodeURIComponent(eq < 0 ? part : part.slice(0, eq));
    const value = eq < 0 ? '' : decodeURIComponent(part.slice(eq + 1));
    out[name] = value;
  }
  return out;
}

// Bucket and key from the Host header (virtual-host style) or from the path (path style).
function locate(req, rawPath) {
  const host = String(req.headers.host || '').toLowerCase().replace(/:\d+$/, '');
  let bucket = '';
  let key = '';
  if (host !== ENDPOINT && host.endsWith('.' + ENDPOINT)) {
    bucket = host.slice(0, host.length - ENDPOINT.length - 1);
    key = decodeURIComponent(rawPath.slice(1));
  } else {
    const rest = rawPath.slice(1);
    const slash = rest.indexOf('/');
    bucket = decodeURIComponent(slash < 0 ? rest : rest.slice(0, slash));
    key = slash < 0 ? '' : decodeURIComponent(rest.slice(slash + 1));
  }
  return { bucket, key };
}

function checkSignature(req, query, bucket, key) {
  const resource = bucket ? `/${bucket}/${key}` : '/';
  const subres = {};
  for (const name of Object.keys(query)) if (SIGNED.has(name)) subres[name] = query[name];
  let accessId;
  let given;
  let date;
  if (query.Signature !== undefined) {
    accessId = query.OSSAccessKeyId;
    given = query.Signature;
    date = query.Expires;
    delete subres.Signature;
    if (!/^\d+$/.test(date || '') || Number(date) * 1000 < Date.now()) return ['AccessDenied', 'Request has expired.'];
  } else {
    const auth = String(req.headers.authorization || '');
    const m = /^OSS ([^:]+):(.+)$/.exec(auth);
    if (!m) return ['AccessDenied', 'Authorization header missing or malformed'];
    accessId = m[1];
    given = m[2];
    // The SDK's own rule: an x-oss-date header stands in for Date.
    date = req.headers['x-oss-date'] ? undefined : req.headers.date;
    if (!date && !req.headers['x-oss-date']) return ['AccessDenied', 'Date header missing'];
    if (SECURITY_TOKEN && req.headers['x-oss-security-token'] !== SECURITY_TOKEN)
      return ['InvalidSecurityToken', 'The security token is not valid'];
  }
  if (accessId !== ACCESS_ID) return ['InvalidAccessKeyId', 'The OSS Access Key Id you provided does not exist.'];
  const canonical = signUtils.buildCanonicalString(req.method, resource, { headers: req.headers, parameters: subres },
    date);
  const expected = signUtils.computeSignature(ACCESS_SECRET, canonical);
  if (expected !== given) return ['SignatureDoesNotMatch', 'The request signature we calculated does not match', canonical];
  return null;
}

function listObjects(res, bucketName, b, query) {
  const prefix = query.prefix || '';
  const marker = query.marker || '';
  const delimiter = query.delimiter || '';
  let maxKeys = query['max-keys'] === undefined ? 100 : Number(query['max-keys']);
  if (!Number.isInteger(maxKeys) || maxKeys < 1 || maxKeys > 1000)
    return sendError(res, 400, 'InvalidArgument', 'max-keys out of range');
  const keys = [...b.objects.keys()].filter(k => k > marker && k.startsWith(prefix))
    .sort((x, y) => Buffer.compare(Buffer.from(x), Buffer.from(y)));
  const contents = [];
  const common = [];
  let truncated = false;
  let next = '';
  for (const k of keys) {
    let entry = k;
    let isCommon = false;
    if (delimiter) {
      const i = k.indexOf(delimiter, prefix.length);
      if (i >= 0) {
        entry = k.slice(0, i + delimiter.length);
        isCommon = true;
      }
    }
    if (isCommon && common.includes(entry)) continue;
    if (isCommon && marker && entry <= marker) continue;
    if (contents.length + common.length >= maxKeys) {
      truncated = true;
      break;
    }
    if (isCommon) common.push(entry); else contents.push(k);
    next = entry;
  }
  let xml = '<?xml version="1.0" encoding="UTF-8"?>\n<ListBucketResult>\n' +
    `  <Name>${xmlEscape(bucketName)}</Name>\n  <Prefix>${xmlEscape(prefix)}</Prefix>\n` +
    `  <Marker>${xmlEscape(marker)}</Marker>\n  <MaxKeys>${maxKeys}</MaxKeys>\n` +
    `  <Delimiter>${xmlEscape(delimiter)}</Delimiter>\n  <IsTruncated>${truncated}</IsTruncated>\n`;
  if (truncated) xml += `  <NextMarker>${xmlEscape(next)}</NextMarker>\n`;
  for (const k of contents) {
    const o = b.objects.get(k);
    xml += `  <Contents>\n    <Key>${xmlEscape(k)}</Key>\n    <LastModified>${iso(o.lastModified)}</LastModified>\n` +
      `    <ETag>${xmlEscape(o.etag)}</ETag>\n    <Type>Normal</Type>\n    <Size>${o.data.length}</Size>\n` +
      '    <StorageClass>Standard</StorageClass>\n' +
      '    <Owner>\n      <ID>peer</ID>\n      <DisplayName>peer</DisplayName>\n    </Owner>\n  </Contents>\n';
  }
  for (const p of common) xml += `  <CommonPrefixes>\n    <Prefix>${xmlEscape(p)}</Prefix>\n  </CommonPrefixes>\n`;
  xml += '</ListBucketResult>\n';
  send(res, 200, xml);
}

function deleteMany(req, res, b, body) {
  const given = req.headers['content-md5'];
  if (!given) return sendError(res, 400, 'MissingArgument', 'Missing Some Required Arguments: Content-MD5');
  if (given !== md5(body).toString('base64')) return sendError(res, 400, 'InvalidDigest', 'Content-MD5 mismatch');
  const text = body.toString('utf8');
  if (!/^\s*(<\?xml[^>]*\?>)?\s*<Delete>/.test(text)) return sendError(res, 400, 'MalformedXML', 'not a Delete document');
  const quiet = /<Quiet>\s*true\s*<\/Quiet>/.test(text);
  const keys = [...text.matchAll(/<Key>([\s\S]*?)<\/Key>/g)].map(m => xmlUnescape(m[1]));
  if (keys.length > 1000) return sendError(res, 400, 'MalformedXML', 'more than 1000 keys');
  let xml = '<?xml version="1.0" encoding="UTF-8"?>\n<DeleteResult>\n';
  for (const k of keys) {
    b.objects.delete(k);
    if (!quiet) xml += `  <Deleted>\n    <Key>${xmlEscape(k)}</Key>\n  </Deleted>\n`;
  }
  xml += '</DeleteResult>\n';
  send(res, 200, xml);
}

function completeUpload(res, b, bucket, key, query, body) {
  const up = uploads.get(query.uploadId);
  if (!up || up.bucket !== bucket || up.key !== key) return sendError(res, 404, 'NoSuchUpload', 'no such upload');
  const text = body.toString('utf8');
  const parts = [...text.matchAll(/<Part>\s*<PartNumber>(\d+)<\/PartNumber>\s*<ETag>([\s\S]*?)<\/ETag>\s*<\/Part>/g)]
    .map(m => ({ n: Number(m[1]), etag: xmlUnescape(m[2]) }));
  if (parts.length === 0) return sendError(res, 400, 'MalformedXML', 'no parts');
  const chunks = [];
  for (let i = 0; i < parts.length; ++i) {
    const stored = up.parts.get(parts[i].n);
    if (!stored || stored.etag !== parts[i].etag || (i > 0 && parts[i].n <= parts[i - 1].n))
      return sendError(res, 400, 'InvalidPart', `part ${parts[i].n} is missing or its ETag differs`);
    if (i < parts.length - 1 && stored.data.length < 100 * 1024)
      return sendError(res, 400, 'EntityTooSmall', 'a part other than the last is below 100 KB');
    chunks.push(stored.data);
  }
  const obj = makeObject(Buffer.concat(chunks), up.contentType);
  b.objects.set(key, obj);
  uploads.delete(query.uploadId);
  send(res, 200, '<?xml version="1.0" encoding="UTF-8"?>\n<CompleteMultipartUploadResult>\n' +
    `  <Bucket>${xmlEscape(bucket)}</Bucket>\n  <Key>${xmlEscape(key)}</Key>\n  <ETag>${xmlEscape(obj.etag)}</ETag>\n` +
    '</CompleteMultipartUploadResult>\n');
}

function getObject(req, res, o, head) {
  const headers = { 'ETag': o.etag, 'Last-Modified': o.lastModified.toUTCString(), 'Accept-Ranges': 'bytes' };
  if (o.contentType) headers['Content-Type'] = o.contentType;
  else headers['Content-Type'] = 'application/octet-stream';
  let status = 200;
  let data = o.data;
  const range = /^bytes=(\d*)-(\d*)$/.exec(String(req.headers.range || ''));
  if (range && (range[1] !== '' || range[2] !== '')) {
    let start;
    let end;
    if (range[1] === '') {
      start = Math.max(0, data.length - Number(range[2]));
      end = data.length - 1;
    } else {
      start = Number(range[1]);
      end = range[2] === '' ? data.length - 1 : Math.min(Number(range[2]), data.length - 1);
    }
    if (start < data.length && start <= end) {
      status = 206;
      headers['Content-Range'] = `bytes ${start}-${end}/${data.length}`;
      data = data.subarray(start, end + 1);
    }
  }
  if (head) {
    headers['Content-Length'] = data.length;
    res.writeHead(status, headers);
    return res.end();
  }
  if (req.cutAfter !== undefined) {
    // A transfer that breaks off: the full length announced, part of the body, then the connection dropped.
    headers['Content-Length'] = data.length;
    res.writeHead(status, headers);
    res.write(data.subarray(0, Math.min(req.cutAfter, data.length)), () => res.socket.destroy());
    return;
  }
  const pace = slow.get(o.key);
  if (pace) {
    headers['Content-Length'] = data.length;
    res.writeHead(status, headers);
    let at = 0;
    const next = () => {
      if (res.destroyed) return;
      if (at >= data.length) return res.end();
      res.write(data.subarray(at, at + pace.chunk));
      at += pace.chunk;
      setTimeout(next, pace.ms);
    };
    return next();
  }
  send(res, status, data, headers);
}

function handleObject(req, res, bucket, b, key, query, body) {
  const m = req.method;
  if (m === 'PUT' && query.partNumber !== undefined) {
    const up = uploads.get(query.uploadId);
    if (!up || up.bucket !== bucket || up.key !== key) return sendError(res, 404, 'NoSuchUpload', 'no such upload');
    const n = Number(query.partNumber);
    if (!Number.isInteger(n) || n < 1 || n > 10000) return sendError(res, 400, 'InvalidArgument', 'bad part number');
    const part = { data: body, etag: etagOf(body) };
    up.parts.set(n, part);
    return send(res, 200, null, { 'ETag': part.etag });
  }
  if (m === 'PUT' && req.headers['x-oss-copy-source'] !== undefined) {
    const source = String(req.headers['x-oss-copy-source']);
    const sm = /^\/([^/]+)\/(.+)$/.exec(source);
    if (!sm) return sendError(res, 400, 'InvalidArgument', 'bad copy source');
    let srcKey;
    try {
      srcKey = decodeURIComponent(sm[2]);
    } catch (e) {
      return sendError(res, 400, 'InvalidArgument', 'bad copy source encoding');
    }
    const sb = getBucket(sm[1]);
    const so = sb && sb.objects.get(srcKey);
    if (!so) return sendError(res, 404, 'NoSuchKey', 'The specified key does not exist.');
    const obj = makeObject(Buffer.from(so.data), so.contentType);
    b.objects.set(key, obj);
    return send(res, 200, '<?xml version="1.0" encoding="UTF-8"?>\n<CopyObjectResult>\n' +
      `  <ETag>${xmlEscape(obj.etag)}</ETag>\n  <LastModified>${iso(obj.lastModified)}</LastModified>\n` +
      '</CopyObjectResult>\n');
  }
  if (m === 'PUT') {
    const obj = makeObject(body, req.headers['content-type']);
    b.objects.set(key, obj);
    return send(res, 200, null, { 'ETag': obj.etag });
  }
  if (m === 'GET' || m === 'HEAD') {
    const o = b.objects.get(key);
    if (!o) {
      if (m === 'HEAD') return send(res, 404, null);
      return sendError(res, 404, 'NoSuchKey', 'The specified key does not exist.', `  <Key>${xmlEscape(key)}</Key>\n`);
    }
    return getObject(req, res, Object.assign({ key }, o), m === 'HEAD');
  }
  if (m === 'DELETE' && query.uploadId !== undefined) {
    if (!uploads.has(query.uploadId)) return sendError(res, 404, 'NoSuchUpload', 'no such upload');
    uploads.delete(query.uploadId);
    return send(res, 204, null);
  }
  if (m === 'DELETE') {
    b.objects.delete(key);
    return send(res, 204, null);
  }
  if (m === 'POST' && query.uploads !== undefined) {
    const id = crypto.randomBytes(16).toString('hex').toUpperCase();
    uploads.set(id, { bucket, key, parts: new Map(), contentType: req.headers['content-type'] || '' });
    return send(res, 200, '<?xml version="1.0" encoding="UTF-8"?>\n<InitiateMultipartUploadResult>\n' +
      `  <Bucket>${xmlEscape(bucket)}</Bucket>\n  <Key>${xmlEscape(key)}</Key>\n  <UploadId>${id}</UploadId>\n` +
      '</InitiateMultipartUploadResult>\n');
  }
  if (m === 'POST' && query.uploadId !== undefined) return completeUpload(res, b, bucket, key, query, body);
  return sendError(res, 405, 'MethodNotAllowed', 'The specified method is not allowed against this resource.');
}

function handleBucket(req, res, bucket, query, body) {
  const m = req.method;
  const b = getBucket(bucket);
  if (m === 'PUT' && query.acl === undefined && !b) {
    buckets.set(bucket, { acl: req.headers['x-oss-acl'] || 'private', created: new Date(), objects: new Map() });
    return send(res, 200, null);
  }
  if (!b) return sendError(res, 404, 'NoSuchBucket', 'The specified bucket does not exist.');
  if (m === 'PUT') {
    if (req.headers['x-oss-acl']) b.acl = req.headers['x-oss-acl'];
    return send(res, 200, null);
  }
  if (m === 'DELETE') {
    if (b.objects.size > 0) return sendError(res, 409, 'BucketNotEmpty', 'The bucket you tried to delete is not empty.');
    buckets.delete(bucket);
    return send(res, 204, null);
  }
  if (m === 'GET' && query.acl !== undefined) {
    return send(res, 200, '<?xml version="1.0" encoding="UTF-8"?>\n<AccessControlPolicy>\n' +
      '  <Owner>\n    <ID>peer</ID>\n    <DisplayName>peer</DisplayName>\n  </Owner>\n' +
      `  <AccessControlList>\n    <Grant>${b.acl}</Grant>\n  </AccessControlList>\n</AccessControlPolicy>\n`);
  }
  if (m === 'GET' && query.uploads !== undefined) {
    let xml = '<?xml version="1.0" encoding="UTF-8"?>\n<ListMultipartUploadsResult>\n' +
      `  <Bucket>${xmlEscape(bucket)}</Bucket>\n`;
    for (const [id, up] of uploads) if (up.bucket === bucket)
      xml += `  <Upload>\n    <Key>${xmlEscape(up.key)}</Key>\n    <UploadId>${id}</UploadId>\n  </Upload>\n`;
    return send(res, 200, xml + '</ListMultipartUploadsResult>\n');
  }
  if (m === 'GET') return listObjects(res, bucket, b, query);
  if (m === 'POST' && query.delete !== undefined) return deleteMany(req, res, b, body);
  return sendError(res, 405, 'MethodNotAllowed', 'The specified method is not allowed against this resource.');
}

function handleService(req, res) {
  if (req.method !== 'GET') return sendError(res, 405, 'MethodNotAllowed', 'not allowed');
  let xml = '<?xml version="1.0" encoding="UTF-8"?>\n<ListAllMyBucketsResult>\n' +
    '  <Owner>\n    <ID>peer</ID>\n    <DisplayName>peer</DisplayName>\n  </Owner>\n  <Buckets>\n';
  for (const [name, b] of [...buckets].sort()) {
    xml += `    <Bucket>\n      <CreationDate>${iso(b.created)}</CreationDate>\n` +
      `      <ExtranetEndpoint>${ENDPOINT}</ExtranetEndpoint>\n      <Location>oss-peer</Location>\n` +
      `      <Name>${xmlEscape(name)}</Name>\n    </Bucket>\n`;
  }
  send(res, 200, xml + '  </Buckets>\n</ListAllMyBucketsResult>\n');
}

function handleHook(req, res, path, query, body) {
  const json = (status, value) => send(res, status, JSON.stringify(value), { 'Content-Type': 'application/json' });
  let input = {};
  try {
    if (body.length) input = JSON.parse(body.toString('utf8'));
  } catch (e) {
    return json(400, { error: 'the hook takes a JSON body' });
  }
  if (path === '/__peer/fail') {
    failures.push(Object.assign({ count: 1 }, input));
    return json(200, { ok: true });
  }
  if (path === '/__peer/seed') {
    if (!buckets.has(input.bucket))
      buckets.set(input.bucket, { acl: 'private', created: new Date(), objects: new Map() });
    const b = buckets.get(input.bucket);
    for (const k of input.keys) b.objects.set(k, makeObject(Buffer.from(k.endsWith('/') ? '' : k), ''));
    return json(200, { ok: true });
  }
  if (path === '/__peer/state') {
    const b = buckets.get(query.bucket);
    const keys = b ? [...b.objects.keys()].sort() : [];
    const ups = [...uploads.values()].filter(u => u.bucket === query.bucket).length;
    return json(200, { keys, uploads: ups, exists: !!b, acl: b ? b.acl : '', maxPartsInFlight });
  }
  if (path === '/__peer/requests') {
    const out = recorded;
    recorded = [];
    return json(200, out);
  }
  if (path === '/__peer/limit') {
    limitPrefix = input.prefix || '';
    return json(200, { ok: true });
  }
  if (path === '/__peer/slow') {
    slow.set(input.key, { chunk: Math.max(1, Number(input.chunk) || 1024), ms: Math.max(1, Number(input.ms) || 50) });
    return json(200, { ok: true });
  }
  if (path === '/__peer/reset') {
    limitPrefix = '';
    slow = new Map();
    buckets = new Map();
    uploads = new Map();
    failures = [];
    recorded = [];
    maxPartsInFlight = 0;
    return json(200, { ok: true });
  }
  return json(404, { error: 'unknown hook' });
}

function handle(req, res, body) {
  const target = new URL(req.url, `http://${req.headers.host || 'localhost'}`);
  const rawTarget = /^[a-z]+:\/\//i.test(req.url) ? req.url.replace(/^[a-z]+:\/\/[^/]*/i, '') : req.url;
  const q = rawTarget.indexOf('?');
  const rawPath = (q < 0 ? rawTarget : rawTarget.slice(0, q)) || '/';
  const rawQuery = q < 0 ? '' : rawTarget.slice(q + 1);
  let query;
  try {
    query = parseQuery(rawQuery);
  } catch (e) {
    return sendError(res, 400, 'InvalidArgument', 'bad query encoding');
  }
  if (rawPath.startsWith('/__peer/')) return handleHook(req, res, target.pathname, query, body);

  let where;
  try {
    where = locate(req, rawPath);
  } catch (e) {
    return sendError(res, 400, 'InvalidURI', 'bad path encoding');
  }
  const { bucket, key } = where;
  recorded.push({ method: req.method, url: req.url, host: req.headers.host, headers: req.headers, query, bucket, key,
    bodyLength: body.length });

  const denied = checkSignature(req, query, bucket, key);
  if (denied) {
    const extra = denied[2] ? `  <StringToSign>${xmlEscape(denied[2])}</StringToSign>\n` : '';
    return sendError(res, 403, denied[0], denied[1], extra);
  }
  if ((req.method === 'PUT' || req.method === 'POST') && req.headers['content-length'] === undefined)
    return sendError(res, 411, 'MissingContentLength', 'You must provide the Content-Length HTTP header.');
  if (req.headers['content-md5'] && req.headers['content-md5'] !== md5(body).toString('base64'))
    return sendError(res, 400, 'InvalidDigest', 'The Content-MD5 you specified is not valid.');

  if (limitPrefix) {
    const listing = req.method === 'GET' && bucket && !key && Object.keys(query).every(n => !SIGNED.has(n));
    const batch = req.method === 'POST' && bucket && !key && query.delete !== undefined &&
      [...body.toString('utf8').matchAll(/<Key>([\s\S]*?)<\/Key>/g)].every(m => xmlUnescape(m[1]).startsWith(limitPrefix));
    const inside = key ? key.startsWith(limitPrefix)
      : batch || (listing && String(query.prefix || '').startsWith(limitPrefix));
    if (!bucket || !inside) return sendError(res, 403, 'AccessDenied', 'The bucket you access does not belong to you.');
  }

  for (const f of failures) {
    if (f.count > 0 && (!f.method || f.method === req.method) && (!f.query || query[f.query] !== undefined) &&
        (!f.key || f.key === key)) {
      f.count -= 1;
      if (f.cut !== undefined) {
        req.cutAfter = f.cut;
        break;
      }
      if (f.delay !== undefined) {
        setTimeout(() => {
          if (res.socket && !res.socket.destroyed) dispatch(req, res, query, bucket, key, body);
        }, f.delay);
        return;
      }
      if (f.location) return send(res, f.status, null, { 'Location': f.location });
      return sendError(res, f.status, f.status === 503 ? 'ServiceUnavailable' : 'InternalError', 'injected failure');
    }
  }

  return dispatch(req, res, query, bucket, key, body);
}

function dispatch(req, res, query, bucket, key, body) {
  if (!bucket) return handleService(req, res);
  if (!key) return handleBucket(req, res, bucket, query, body);
  const b = getBucket(bucket);
  if (!b) return sendError(res, 404, 'NoSuchBucket', 'The specified bucket does not exist.');
  return handleObject(req, res, bucket, b, key, query, body);
}

const server = http.createServer((req, res) => {
  if (req.method === 'PUT' && /[?&]partNumber=/.test(req.url)) {
    partsInFlight += 1;
    maxPartsInFlight = Math.max(maxPartsInFlight, partsInFlight);
    res.on('close', () => { partsInFlight -= 1; });
  }
  const chunks = [];
  req.on('data', c => chunks.push(c));
  req.on('end', () => {
    try {
      handle(req, res, Buffer.concat(chunks));
    } catch (e) {
      console.error(e);
      if (!res.headersSent) sendError(res, 500, 'InternalError', String(e));
    }
  });
});
server.keepAliveTimeout = 30000;
server.listen(PORT, '127.0.0.1', () => {
  console.log(`LISTENING ${server.address().port}`);
});
process.stdin.on('end', () => process.exit(0)); // the test closes our stdin when it is done
process.stdin.resume();
