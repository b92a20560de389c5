// The shared toolkit every view builds with.
export * from './dom';
export * from './icons';
export * from './storage';
export * from './journey';
export * from './bus';
export * from './feedback';
export * from './util';
export * from './format';
export * from './politics';
export * from './types';
export * from './errors';
export * from './bridge';
export * from './notes';
export * from './scenes';
export * from './covers';
export * from './session';
export * from './api';
