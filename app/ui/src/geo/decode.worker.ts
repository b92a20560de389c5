// The worker that fetches and decodes a boundary file for the page (see `boundary-file.ts`). Its
// answer transfers the point arrays; a failure other than the server's status answers null, and the
// page then does the work itself and reports what went wrong there.
import {
  fetchAndDecode,
  transferablesOf,
  type DecodeReply,
  type DecodeRequest,
} from './boundary-file';

interface WorkerScope {
  onmessage: ((e: MessageEvent<DecodeRequest>) => void) | null;
  postMessage(message: DecodeReply | null, transfer?: Transferable[]): void;
}

const scope = self as unknown as WorkerScope;

async function answer(request: DecodeRequest): Promise<void> {
  let reply: DecodeReply | null;
  try {
    reply = await fetchAndDecode(request);
  } catch {
    reply = null;
  }
  if (reply?.ok) scope.postMessage(reply, transferablesOf(reply.geo));
  else scope.postMessage(reply?.reached ? reply : null);
}

scope.onmessage = (e) => void answer(e.data);
